#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace glyphora_server {

// What the server listens on, where it keeps its data and what it accepts.
struct ServerOptions {
  std::string host = "127.0.0.1";       // --host: loopback unless told otherwise
  int port = 8765;                       // --port (0 = any free port)
  std::filesystem::path dataDir;         // --data-dir: the SQLite file and the settings file
  std::string basePath = "/live";        // --base-path: address of the game-data exchange
  std::vector<std::string> appKeys{"glyphora"};  // --app-keys a,b: application keys accepted
  std::size_t maxBodyBytes = 1024 * 1024;        // --max-body N: larger request bodies are refused
  bool quiet = false;                    // --quiet: no request log
  std::filesystem::path webRoot;         // --web-root: folder of the browser build served by GET (none: not served)
  std::string database;                  // --db: empty = SQLite in the data folder; sqlite:FILE; postgresql://...
  int threads = 4;                       // --threads: event loops serving connections
  std::size_t maxConnections = 512;      // --max-connections: more are answered 503 at once
  int requestSeconds = 10;               // --request-timeout: a request must arrive whole in this time
  int idleSeconds = 5;                   // --idle-timeout: an idle kept-alive connection is closed
  double addressRate = 100.0;            // --rate-per-address: requests a second per client address (0 = no limit)
  double userRate = 10.0;                // --rate-per-user: exchanges a second per app key and user (0 = no limit)
  bool help = false;                     // --help, -h: the usage, nothing else

  // The default data folder: $XDG_DATA_HOME/glyphora-server or ~/.local/share/glyphora-server.
  static std::filesystem::path DefaultDataDir();
  // Parses the arguments after the program name; false with `error` set on a bad one.
  static bool Parse(const std::vector<std::string>& args, ServerOptions& options, std::string& error);
  static const char* Usage();
  // Empty when args[i + 1] is a value for the option args[i]; else what is wrong. The next
  // option is never taken as a value ("--data-dir --quiet").
  static std::string MissingValue(const std::vector<std::string>& args, std::size_t i);
};

}  // namespace glyphora_server
