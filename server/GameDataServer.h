#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/RateLimiter.h"
#include "server/ServerOptions.h"
#include "server/StaticFiles.h"
#include "server/http/HttpRequest.h"

namespace glyphora_server {

class GameDataStore;
class HttpServer;
struct LeaderboardRequest;
struct PlayerIdentity;

// The HTTP side of glyphora-server:
//   POST <basePath>             the game-data exchange (store with order 0, fetch with order 1);
//                               the query (the client's cache breaker) is ignored
//   POST /leaderboard/post      {"appkey","username","age","score"}: keeps the best score
//   POST /leaderboard/load      {"appkey","username","age"}: the top 100 and the player's line
//   GET  /Glyphora.setting.txt  the remote settings file from the data folder, as a plain file
//   GET  /health                {"status":"ok"}
// Every exchange and leaderboard request carries "Authorization: Bearer <secret>": the first
// store or post of a user binds the secret's digest to (appkey, username), and any later
// request without that secret gets 403. A fetch answers the newest kept copy as a JSON string,
// or "error" (also a JSON string) when there is none. Refused requests get a 4xx status and the
// body "error"; 429 when a client address or a user sends faster than allowed. Every request is
// logged in one line, with neither record data, secrets nor user names (a user shows as a short
// digest).
class GameDataServer {
 public:
  static constexpr const char* kSettingsFileName = "Glyphora.setting.txt";
  static constexpr std::size_t kLeaderboardSize = 100;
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
  // Stops serving and joins the thread of Start(). Safe to call more than once, and from a
  // signal handler when Run() is used.
  void Stop();
  int Port() const { return _port; }

  // How a user appears in the log and on the leaderboard: a short digest, never the name.
  static std::string UserTag(const std::string& appKey, const std::string& userName);

 private:
  HttpAnswer Handle(const HttpRequest& request);
  HttpAnswer Route(const HttpRequest& request);
  HttpAnswer HandleLive(const HttpRequest& request);
  HttpAnswer HandleScorePost(const HttpRequest& request);
  HttpAnswer HandleLeaderboard(const HttpRequest& request);
  HttpAnswer HandleSettings();
  HttpAnswer ServeWebFile(const HttpRequest& request) const;
  // The identity of a request: the secret's digest from its Authorization header; false (and
  // the answer to give) when it has none or the user sends too fast.
  bool Identify(const HttpRequest& request, const std::string& appKey, const std::string& userName, PlayerIdentity& who,
                HttpAnswer& refusal);
  // A checked leaderboard body and its identity; false and the answer to give otherwise.
  bool ReadLeaderboardRequest(const HttpRequest& request, bool withScore, LeaderboardRequest& board, PlayerIdentity& who,
                              HttpAnswer& refusal);
  HttpAnswer Refuse(int status, const std::string& reason);
  void Log(const std::string& line);

  ServerOptions _options;
  GameDataStore& _store;
  LogSink _log;
  std::mutex _logMutex;
  RateLimiter _addressLimit;
  RateLimiter _userLimit;
  std::unique_ptr<HttpServer> _http;
  std::unique_ptr<StaticFiles> _webFiles;  // the browser build, with --web-root
  std::thread _thread;
  int _port = -1;
};

}  // namespace glyphora_server
