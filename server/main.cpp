// glyphora-server: for now it only answers GET /health on loopback. The game-data exchange and
// the settings file host come with the cloud save.
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

httplib::Server* g_server = nullptr;

void Stop(int) {
  if (g_server != nullptr) g_server->stop();
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 8765;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--host" && i + 1 < argc) {
      host = argv[++i];
    } else if (arg == "--data-dir" && i + 1 < argc) {
      ++i;  // reserved for the game-data store
    } else {
      std::fprintf(stderr, "usage: glyphora-server [--host ADDR] [--port N] [--data-dir DIR]\n");
      return 2;
    }
  }
  httplib::Server server;
  g_server = &server;
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  server.Get("/health", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("{\"status\":\"ok\"}", "application/json");
  });
  if (port == 0) port = server.bind_to_any_port(host);
  else if (!server.bind_to_port(host, port)) {
    std::fprintf(stderr, "glyphora-server: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  std::printf("glyphora-server listening on %s:%d\n", host.c_str(), port);
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}
