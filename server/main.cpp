// glyphora-server: the game-data server of the cloud save, the leaderboards and the plain file
// host of the remote settings file, on loopback unless told otherwise.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "server/CopiesCommand.h"
#include "server/GameDataServer.h"
#include "server/ServerOptions.h"
#include "server/store/GameDataStore.h"

namespace {

// A signal handler receives only the signal number, so it reaches the server through this pointer.
// It is set just before the handlers are installed and cleared once Run has returned, while the
// server still exists.
glyphora_server::GameDataServer* g_server = nullptr;

void StopOnSignal(int) {
  if (g_server != nullptr) g_server->Stop();
}

// Every connection is a descriptor: the soft limit goes up to the hard one.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // A process may raise its soft limit this far without privileges. If either call fails, the
  // server goes on with the limit it had.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Handled before the options are parsed, as the words after "copies" belong to that command.
  if (!args.empty() && args[0] == "copies") {
    return glyphora_server::CopiesCommand::Run(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  glyphora_server::ServerOptions options;
  std::string error;
  if (!glyphora_server::ServerOptions::Parse(args, options, error)) {
    std::fprintf(stderr, "glyphora-server: %s\n%s", error.c_str(), glyphora_server::ServerOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(glyphora_server::ServerOptions::Usage(), stdout);
    return 0;
  }
  RaiseDescriptorLimit();
  // Declared before the server that uses it, so it is destroyed after it.
  std::unique_ptr<glyphora_server::GameDataStore> store =
      glyphora_server::GameDataStore::Open(options.database, options.dataDir, error);
  if (!store) {
    std::fprintf(stderr, "glyphora-server: %s\n", error.c_str());
    return 1;
  }
  glyphora_server::GameDataServer server(options, *store, [](const std::string& line) {
    std::fprintf(stderr, "glyphora-server: %s\n", line.c_str());
  });
  const int port = server.Bind();
  if (port < 0) {
    std::fprintf(stderr, "glyphora-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);
  // Writing to a socket the client has closed then fails with EPIPE instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  // The prefix "postgres" covers both address forms and only chooses the word printed below.
  const char* backend = options.database.rfind("postgres", 0) == 0 ? "PostgreSQL" : "SQLite";
  std::printf("glyphora-server listening on %s:%d, data in %s (%s)\n", options.host.c_str(), port, options.dataDir.c_str(), backend);
  // Output to a pipe or file is buffered, so without the flush the line could stay unseen while
  // Run blocks.
  std::fflush(stdout);
  server.Run();
  g_server = nullptr;
  return 0;
}
