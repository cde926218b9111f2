#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/ServerOptions.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace glyphora_server {

class GameDataStore;

// The HTTP side of glyphora-server:
//   POST <basePath>            the game-data exchange (store with order 0, fetch with order 1);
//                              the query (the client's cache breaker) is ignored
//   GET  /Glyphora.setting.txt the remote settings file from the data folder, as a plain file
//   GET  /health               {"status":"ok"}
// A fetch answers the kept text as a JSON string, or "error" (also a JSON string) when there is
// none. Refused requests get a 4xx status and the body "error". Every request is logged in one
// line without its record data.
class GameDataServer {
 public:
  static constexpr const char* kSettingsFileName = "Glyphora.setting.txt";
  using LogSink = std::function<void(const std::string& line)>;

  GameDataServer(ServerOptions options, GameDataStore& store, LogSink log);
  ~GameDataServer();
  GameDataServer(const GameDataServer&) = delete;
  GameDataServer& operator=(const GameDataServer&) = delete;

  // Binds the listening socket; the bound port (options.port 0 picks a free one) or -1.
  int Bind();
  // Serves until Stop(); call after Bind().
  void Run();
  // Bind() and Run() on a thread of its own; false when the socket cannot be bound.
  bool Start();
  // Stops serving and joins the thread of Start(). Safe to call more than once.
  void Stop();
  int Port() const { return _port; }

 private:
  void Routes();
  void HandleLive(const httplib::Request& request, httplib::Response& response);
  void HandleSettings(const httplib::Request& request, httplib::Response& response);
  void Log(const std::string& line);

  ServerOptions _options;
  GameDataStore& _store;
  LogSink _log;
  std::mutex _logMutex;
  std::unique_ptr<httplib::Server> _http;
  std::thread _thread;
  int _port = -1;
};

}  // namespace glyphora_server
