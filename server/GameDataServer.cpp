#include "server/GameDataServer.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/GameDataStore.h"
#include "server/LiveRequest.h"

namespace glyphora_server {
namespace {

constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;
constexpr const char* kErrorReply = "\"error\"";

void Answer(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(body, "application/json");
}

}  // namespace

GameDataServer::GameDataServer(ServerOptions options, GameDataStore& store, LogSink log)
    : _options(std::move(options)), _store(store), _log(std::move(log)), _http(std::make_unique<httplib::Server>()) {
  Routes();
}

GameDataServer::~GameDataServer() { Stop(); }

void GameDataServer::Log(const std::string& line) {
  if (_options.quiet || !_log) return;
  const std::lock_guard<std::mutex> lock(_logMutex);
  _log(line);
}

void GameDataServer::Routes() {
  _http->set_payload_max_length(_options.maxBodyBytes);
  _http->set_read_timeout(5, 0);
  _http->set_write_timeout(5, 0);
  // Idle kept-alive connections are closed soon, so a stop does not wait long for them.
  _http->set_keep_alive_timeout(1);
  _http->Post(_options.basePath, [this](const httplib::Request& request, httplib::Response& response) {
    HandleLive(request, response);
  });
  _http->Get(std::string("/") + kSettingsFileName, [this](const httplib::Request& request, httplib::Response& response) {
    HandleSettings(request, response);
  });
  _http->Get("/health", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("{\"status\":\"ok\"}", "application/json");
  });
  _http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    Log(request.method + " " + request.path + " " + std::to_string(response.status) + " in=" +
        std::to_string(request.body.size()) + "B out=" + std::to_string(response.body.size()) + "B");
  });
}

void GameDataServer::HandleLive(const httplib::Request& request, httplib::Response& response) {
  if (request.body.size() > _options.maxBodyBytes) {
    Log("refused: body of " + std::to_string(request.body.size()) + " bytes");
    Answer(response, 413, kErrorReply);
    return;
  }
  const ParsedLiveRequest parsed = LiveRequest::Parse(request.body, _options.appKeys);
  if (!parsed.ok) {
    Log("refused: " + parsed.reason);
    Answer(response, parsed.status, kErrorReply);
    return;
  }
  const LiveRequest& live = parsed.request;
  if (live.order == LiveRequest::Order::Store) {
    if (!_store.Store(live.appKey, live.userName, live.data)) {
      Log("store failed for " + live.appKey + "/" + live.userName);
      Answer(response, 500, kErrorReply);
      return;
    }
    Log("stored " + std::to_string(live.data.size()) + " chars for " + live.appKey + "/" + live.userName);
    Answer(response, 200, "\"ok\"");
    return;
  }
  const std::optional<std::string> kept = _store.Fetch(live.appKey, live.userName);
  Log(std::string(kept ? "fetched " : "nothing kept for ") + live.appKey + "/" + live.userName);
  Answer(response, 200, kept ? nlohmann::json(*kept).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : std::string(kErrorReply));
}

void GameDataServer::HandleSettings(const httplib::Request&, httplib::Response& response) {
  const std::filesystem::path file = _options.dataDir / kSettingsFileName;
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxSettingsFileBytes) {
    if (!error) Log(file.string() + " is larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes; not served");
    response.status = 404;
    response.set_content("not found", "text/plain");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  response.set_header("Cache-Control", "no-store");
  response.set_content(text.str(), "text/plain");
}

int GameDataServer::Bind() {
  if (_options.port == 0) {
    _port = _http->bind_to_any_port(_options.host);
  } else {
    _port = _http->bind_to_port(_options.host, _options.port) ? _options.port : -1;
  }
  if (_port <= 0) _port = -1;
  return _port;
}

void GameDataServer::Run() { _http->listen_after_bind(); }

bool GameDataServer::Start() {
  if (Bind() < 0) return false;
  _thread = std::thread([this] { Run(); });
  return true;
}

void GameDataServer::Stop() {
  _http->stop();
  if (_thread.joinable()) _thread.join();
}

}  // namespace glyphora_server
