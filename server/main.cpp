// glyphora-server: the game-data server of the cloud save and the plain file host of the remote
// settings file, on loopback unless told otherwise.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "server/GameDataServer.h"
#include "server/GameDataStore.h"
#include "server/ServerOptions.h"

namespace {

glyphora_server::GameDataServer* g_server = nullptr;

void StopOnSignal(int) {
  if (g_server != nullptr) g_server->Stop();
}

}  // namespace

int main(int argc, char** argv) {
  glyphora_server::ServerOptions options;
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!glyphora_server::ServerOptions::Parse(args, options, error)) {
    std::fprintf(stderr, "glyphora-server: %s\n%s", error.c_str(), glyphora_server::ServerOptions::Usage());
    return 2;
  }
  const std::filesystem::path databaseFile = options.dataDir / "gamedata.sqlite";
  std::unique_ptr<glyphora_server::GameDataStore> store = glyphora_server::GameDataStore::Open(databaseFile, error);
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
  std::printf("glyphora-server listening on %s:%d, data in %s\n", options.host.c_str(), port, options.dataDir.c_str());
  std::fflush(stdout);
  server.Run();
  g_server = nullptr;
  return 0;
}
