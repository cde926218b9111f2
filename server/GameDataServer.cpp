/*
 * Answers the game's HTTP requests for kept records, leaderboards, the settings file and, when
 * configured, web files. Handle applies the limit per address and Route picks the handler by path
 * and method. Handlers of player data parse the body first, then have Identify check the bearer
 * token and the limit per user, and only then call the store, whose status they turn into an HTTP
 * answer. Refusals write their reason to the log while the client gets a fixed body. Bind must
 * come before Run; Start does both, with Run on a thread that Stop joins.
 */
#include "server/GameDataServer.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/LeaderboardRequest.h"
#include "server/LiveRequest.h"
#include "server/Sha256.h"
#include "server/http/HttpServer.h"
#include "server/store/GameDataStore.h"

namespace glyphora_server {
namespace {

constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;
// The inner quotes belong to the body, which makes it a valid JSON string.
constexpr const char* kErrorReply = "\"error\"";
// The Unix time (seconds) at which the fetched copy was stored.
constexpr const char* kSavedAtHeader = "X-Saved-At";
// Both bounds are inclusive: tokens of 16 and of 256 characters pass.
constexpr std::size_t kMinSecretLength = 16;
constexpr std::size_t kMaxSecretLength = 256;

// Marks every answer built here as not to be cached, refusals included, so a client does not see
// an old record or an old error again.
HttpAnswer Json(int status, std::string body) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  answer.headers.emplace_back("Cache-Control", "no-store");
  return answer;
}

// With the `replace` handler, invalid UTF-8 in a kept record becomes the replacement character;
// the default handler would throw while the answer is being built.
std::string JsonText(const nlohmann::json& json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

bool IsSecretCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~+/=").find(c) != std::string_view::npos;
}

// The token of "Authorization: Bearer <token>", or what is wrong with the header in `problem`
// (for the log: it never holds the token itself).
std::string BearerToken(const HttpRequest& request, std::string& problem) {
  const std::string_view value = request.Header("authorization");
  constexpr std::string_view kScheme = "bearer ";
  if (value.empty()) return (problem = "no bearer secret", std::string());
  // The scheme is compared without regard to case by lowering only A-Z. The space is part of
  // `kScheme`, so "Bearer" with nothing after it fails the size test, and the loop stops at the
  // first character that differs.
  bool bearer = value.size() >= kScheme.size();
  for (std::size_t i = 0; bearer && i < kScheme.size(); ++i) {
    const char c = value[i];
    bearer = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == kScheme[i];
  }
  if (!bearer) return (problem = "an authorization that is not a bearer secret", std::string());
  const std::string_view token = value.substr(kScheme.size());
  if (token.empty()) return (problem = "an empty bearer secret", std::string());
  if (token.size() < kMinSecretLength) {
    return (problem = "a bearer secret too short (under " + std::to_string(kMinSecretLength) + " characters)", std::string());
  }
  if (token.size() > kMaxSecretLength) {
    return (problem = "a bearer secret too long (over " + std::to_string(kMaxSecretLength) + " characters)", std::string());
  }
  if (!std::all_of(token.begin(), token.end(), IsSecretCharacter)) {
    return (problem = "a bearer secret with characters outside A-Z a-z 0-9 -._~+/=", std::string());
  }
  return std::string(token);
}

// Twice the rate, but at least 10: a rate of 3 per second gives 10, a rate of 20 gives 40.
double Burst(double perSecond) { return std::max(10.0, 2.0 * perSecond); }

// Puts the digest in the "name" field, so a leaderboard never shows one player the user name of
// another.
nlohmann::json Line(const std::string& appKey, const ScoreLine& line) {
  return {{"name", GameDataServer::UserTag(appKey, line.userName)}, {"score", line.score}, {"rank", line.rank}};
}

}  // namespace

// `options` is moved into `_options` first, as the header declares that member first, so the
// limiters and the body must read `_options` and not the emptied parameter.
GameDataServer::GameDataServer(ServerOptions options, GameDataStore& store, LogSink log)
    : _options(std::move(options)),
      _store(store),
      _log(std::move(log)),
      _addressLimit(_options.addressRate, Burst(_options.addressRate)),
      _userLimit(_options.userRate, Burst(_options.userRate)) {
  if (!_options.webRoot.empty()) _webFiles = std::make_unique<StaticFiles>(_options.webRoot);
  HttpServer::Limits limits;
  limits.maxBodyBytes = _options.maxBodyBytes;
  limits.maxConnections = _options.maxConnections;
  limits.requestTime = std::chrono::seconds(_options.requestSeconds);
  limits.idleTime = std::chrono::seconds(_options.idleSeconds);
  limits.threads = _options.threads;
  // Both callbacks capture `this`, so the server must stay at one address and outlive all serving;
  // the deleted copy operations and the Stop() in the destructor see to that.
  _http = std::make_unique<HttpServer>(
      limits, [this](const HttpRequest& request) { return Handle(request); },
      [this](const std::string& peer, int status, const std::string& reason) {
        Log("refused" + (peer.empty() ? std::string() : " " + peer) + ": " + std::to_string(status) + " " + reason);
      });
}

// Joins the thread before the members go: destroying a std::thread that is still joinable
// terminates the program.
GameDataServer::~GameDataServer() { Stop(); }

// The app key is hashed too, so one name has different tags under different keys. Eight hex digits
// are only 32 bits and two users can share a tag, so it serves for display and must not be used as
// a key for stored data.
std::string GameDataServer::UserTag(const std::string& appKey, const std::string& userName) {
  return "player-" + Sha256::Hex(appKey + "/" + userName).substr(0, 8);
}

void GameDataServer::Log(const std::string& line) {
  if (_options.quiet || !_log) return;
  // Lets one line at a time into the sink. The mutex is not recursive, so the sink must not cause
  // another call of Log.
  const std::lock_guard<std::mutex> lock(_logMutex);
  _log(line);
}

HttpAnswer GameDataServer::Refuse(int status, const std::string& reason) {
  Log("refused: " + reason);
  return Json(status, kErrorReply);
}

HttpAnswer GameDataServer::Handle(const HttpRequest& request) {
  // The address limit comes before routing, so a request over the limit costs no parsing and no
  // store access. Such a request leaves two log lines: the reason from Refuse and the summary
  // below.
  HttpAnswer answer = _addressLimit.Allow(request.peer) ? Route(request) : Refuse(429, "too many requests from " + request.peer);
  Log(request.method + " " + request.path + " " + std::to_string(answer.status) + " in=" + std::to_string(request.body.size()) +
      "B out=" + std::to_string(answer.body.size()) + "B");
  return answer;
}

HttpAnswer GameDataServer::Route(const HttpRequest& request) {
  struct Endpoint {
    std::string path;
    const char* method;
    HttpAnswer (GameDataServer::*handle)(const HttpRequest&);
  };
  // Built on each call because the first path is an option. That entry is tested first, so it wins
  // if the base path equals one of the others.
  const Endpoint endpoints[] = {
      {_options.basePath, "POST", &GameDataServer::HandleLive},
      {"/leaderboard/post", "POST", &GameDataServer::HandleScorePost},
      {"/leaderboard/load", "POST", &GameDataServer::HandleLeaderboard},
  };
  for (const Endpoint& endpoint : endpoints) {
    if (request.path != endpoint.path) continue;
    // A known path with the wrong method ends here with 405 and does not go on to the web files.
    if (request.method != endpoint.method) return Json(405, kErrorReply);
    return (this->*endpoint.handle)(request);
  }
  // A HEAD goes where its GET goes; the connection leaves the body out.
  const bool get = request.method == "GET" || request.method == "HEAD";
  // Settings and health are tested before the web files, so a file of the same name under the web
  // root cannot hide them.
  if (request.path == std::string("/") + kSettingsFileName && get) return HandleSettings();
  if (request.path == "/health" && get) return Json(200, "{\"status\":\"ok\"}");
  if (get && _webFiles) return ServeWebFile(request);
  HttpAnswer missing = Json(404, "not found");
  missing.contentType = "text/plain";
  return missing;
}

// The browser build's files; the service worker keeps the offline copy, so the browser asks again
// whenever it is online.
HttpAnswer GameDataServer::ServeWebFile(const HttpRequest& request) const {
  const StaticReply reply = _webFiles->Serve(request.path, request.Header("accept-encoding"));
  HttpAnswer answer;
  answer.status = reply.status;
  answer.contentType = reply.contentType;
  answer.body = reply.body;
  answer.headers.emplace_back("Cache-Control", "no-cache");
  // Sent even when the body is not compressed, since the choice depends on the request: a shared
  // cache must not hand a compressed body to a client that did not ask for one.
  answer.headers.emplace_back("Vary", "Accept-Encoding");
  if (!reply.contentEncoding.empty()) answer.headers.emplace_back("Content-Encoding", reply.contentEncoding);
  return answer;
}

// Fills `who` only on success and `refusal` only on failure. It checks the form of the secret, not
// whether it belongs to the user; that is decided by the store, which answers Forbidden.
bool GameDataServer::Identify(const HttpRequest& request, const std::string& appKey, const std::string& userName,
                              PlayerIdentity& who, HttpAnswer& refusal) {
  const std::string tag = UserTag(appKey, userName);
  std::string problem;
  const std::string token = BearerToken(request, problem);
  if (token.empty()) {
    refusal = Refuse(403, problem + " for " + tag);
    return false;
  }
  // Counted only after the token has passed, so requests without a well-formed secret do not use
  // up the user's allowance. The newline keeps pairs apart: "ab" with "c" and "a" with "bc" would
  // otherwise share one count.
  if (!_userLimit.Allow(appKey + '\n' + userName)) {
    refusal = Refuse(429, "too many requests for " + tag);
    return false;
  }
  // Only the digest of the token goes on to the store.
  who = PlayerIdentity{appKey, userName, Sha256::Hex(token)};
  return true;
}

HttpAnswer GameDataServer::HandleLive(const HttpRequest& request) {
  const ParsedLiveRequest parsed = LiveRequest::Parse(request.body, _options.appKeys);
  if (!parsed.ok) return Refuse(parsed.status, parsed.reason);
  const LiveRequest& live = parsed.request;
  PlayerIdentity who;
  HttpAnswer refusal;
  if (!Identify(request, live.appKey, live.userName, who, refusal)) return refusal;
  const std::string tag = live.appKey + "/" + UserTag(live.appKey, live.userName);
  // Any order other than Store falls through to the fetch below.
  if (live.order == LiveRequest::Order::Store) {
    switch (_store.Store(who, live.data)) {
      case StoreStatus::Ok:
        Log("stored " + std::to_string(live.data.size()) + " chars for " + tag);
        return Json(200, "\"ok\"");
      case StoreStatus::Forbidden: return Refuse(403, "wrong secret for " + tag);
      default: return Refuse(500, "store failed for " + tag);
    }
  }
  std::string kept;
  std::int64_t created = 0;
  switch (_store.Fetch(who, kept, created)) {
    case StoreStatus::Ok: {
      Log("fetched for " + tag);
      // The body stays the bare record text older clients read; the copy's time rides beside it.
      HttpAnswer answer = Json(200, JsonText(kept));
      answer.headers.emplace_back(kSavedAtHeader, std::to_string(created));
      return answer;
    }
    // Having no copy is a normal outcome for a new player, so it answers 200 with the error body
    // and is not logged as a refusal.
    case StoreStatus::NotFound: Log("nothing kept for " + tag); return Json(200, kErrorReply);
    case StoreStatus::Forbidden: return Refuse(403, "wrong secret for " + tag);
    default: return Refuse(500, "fetch failed for " + tag);
  }
}

// Shared first half of both leaderboard handlers; `withScore` tells the parser which of the two
// bodies to expect. `board` may already be filled when Identify fails, so callers use it only
// after true.
bool GameDataServer::ReadLeaderboardRequest(const HttpRequest& request, bool withScore, LeaderboardRequest& board,
                                            PlayerIdentity& who, HttpAnswer& refusal) {
  const LeaderboardRequest::Parsed parsed = LeaderboardRequest::Parse(request.body, _options.appKeys, withScore);
  if (!parsed.ok) {
    refusal = Refuse(parsed.status, parsed.reason);
    return false;
  }
  board = parsed.request;
  return Identify(request, board.appKey, board.userName, who, refusal);
}

HttpAnswer GameDataServer::HandleScorePost(const HttpRequest& request) {
  LeaderboardRequest post;
  PlayerIdentity who;
  HttpAnswer refusal;
  if (!ReadLeaderboardRequest(request, true, post, who, refusal)) return refusal;
  std::int64_t best = 0;
  switch (_store.PostScore(who, post.age, post.score, best)) {
    // Returns the best score reported by the store, which need not be the one just posted.
    case StoreStatus::Ok: return Json(200, JsonText({{"best", best}}));
    case StoreStatus::Forbidden: return Refuse(403, "wrong secret for " + UserTag(post.appKey, post.userName));
    default: return Refuse(500, "score post failed");
  }
}

HttpAnswer GameDataServer::HandleLeaderboard(const HttpRequest& request) {
  LeaderboardRequest load;
  PlayerIdentity who;
  HttpAnswer refusal;
  if (!ReadLeaderboardRequest(request, false, load, who, refusal)) return refusal;
  Leaderboard board;
  switch (_store.LoadLeaderboard(who, load.age, kLeaderboardSize, board)) {
    case StoreStatus::Ok: break;
    case StoreStatus::Forbidden: return Refuse(403, "wrong secret for " + UserTag(load.appKey, load.userName));
    default: return Refuse(500, "leaderboard load failed");
  }
  // Starting from an explicit array makes an empty board come out as [], where a default json
  // value would come out as null.
  nlohmann::json top = nlohmann::json::array();
  for (const ScoreLine& line : board.top) top.push_back(Line(load.appKey, line));
  // "own" is always present, and is null when the store gives no line for the player.
  const nlohmann::json own = board.own ? Line(load.appKey, *board.own) : nlohmann::json(nullptr);
  return Json(200, JsonText({{"age", load.age}, {"top", top}, {"own", own}}));
}

// Reads the file anew on each request, so a changed file is served without a restart.
HttpAnswer GameDataServer::HandleSettings() {
  const std::filesystem::path file = _options.dataDir / kSettingsFileName;
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  HttpAnswer answer;
  answer.contentType = "text/plain";
  // `error` is tested first because the size means nothing when the call failed. A file of exactly
  // 65,536 bytes is still served. A missing file gets a silent 404, one that is too large also
  // gets a log line.
  if (error || size > kMaxSettingsFileBytes) {
    if (!error) Log(file.string() + " is larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes; not served");
    answer.status = 404;
    answer.body = "not found";
    return answer;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  answer.headers.emplace_back("Cache-Control", "no-store");
  answer.body = text.str();
  return answer;
}

int GameDataServer::Bind() {
  _port = _http->Bind(_options.host, _options.port);
  return _port;
}

void GameDataServer::Run() { _http->Run(); }

bool GameDataServer::Start() {
  // Binds on the caller's thread, so a failure can be returned and Port() is already set when
  // Start() returns.
  if (Bind() < 0) return false;
  _thread = std::thread([this] { Run(); });
  return true;
}

void GameDataServer::Stop() {
  // Serving must be told to end before the join, or the join would wait for a Run() that does not
  // return. After the first join the thread is no longer joinable, so a second call skips it, as
  // does a server that used Run() directly.
  _http->Stop();
  if (_thread.joinable()) _thread.join();
}

}  // namespace glyphora_server
