/*
 * Sends a player's record to a server and brings it back, turning the outcome of each transfer
 * into at most one callback. A store runs from SaveRecord through PostGameData to AsyncProtocol
 * and ends inside the HTTP client's callback. A fetch takes two steps: the HTTP callback parks the
 * reply in _fetches, and the following Update hands it to FinishFetch, which checks and decodes
 * it. Fetches therefore end only while Update keeps being called, whereas stores depend on the
 * HTTP client alone.
 */
#include "data/CloudSaveExchange.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/Base64.h"
#include "data/Constants_Glyphora.h"
#include "platform/Clock.h"
#include "platform/GamesService.h"
#include "platform/Log.h"

namespace glyphora {

CloudSaveExchange* CloudSaveExchange::_sharedInstance = nullptr;

CloudSaveExchange::CloudSaveExchange(platform::HttpClient& http, platform::GamesService& games, const platform::Clock& clock)
    : _http(http), _games(games), _clock(clock) {}

// The transfers' callbacks hold a pointer to this object, so the pending ones are cancelled before
// the members go. The shared pointer is cleared only if it still names this object; an exchange
// set later stays in place.
CloudSaveExchange::~CloudSaveExchange() {
  for (const auto id : _stores) _http.Cancel(id);
  for (const Fetch& fetch : _fetches) _http.Cancel(fetch.id);
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

CloudSaveExchange* CloudSaveExchange::GetSharedInstance() { return _sharedInstance; }
void CloudSaveExchange::SetSharedInstance(CloudSaveExchange* instance) { _sharedInstance = instance; }

void CloudSaveExchange::SaveRecord(const std::string& base64) { SaveRecord(base64, {}, {}); }

void CloudSaveExchange::SaveRecord(const std::string& base64, SuccessCallback successCallback, FailedCallback failedCallback) {
  if (!_games.IsSignedIn()) {
    platform::LogInfo("cloud save: not signed in to the games service; the record is only saved locally");
    // This runs before SaveRecord returns, unlike a failed transfer, which reports later from the
    // HTTP client. Callers must be ready for both.
    if (failedCallback) failedCallback();
    return;
  }
  PostGameData(Constants_Glyphora::_gameDataServerUrl, Constants_Glyphora::_gameDataServerAppKey, _games.LocalUserId(), base64,
               std::move(successCallback), std::move(failedCallback));
}

void CloudSaveExchange::AddAuthorization(std::vector<std::pair<std::string, std::string>>& header, const std::string& secret) {
  if (!secret.empty()) header.emplace_back("Authorization", "Bearer " + secret);
}

std::string CloudSaveExchange::ExchangeAddress(const std::string& hostname) const {
  // The number is appended as it is, so second 7 gives "?dnl=7". The hostname must not carry a
  // query of its own.
  return hostname + "?dnl=" + std::to_string(_clock.Now().second);
}

std::string CloudSaveExchange::StoreBody(std::string_view appKey, std::string_view userName, std::string_view gameData) {
  // The ordered variant writes the keys in the order they are added here; the plain json type
  // would sort them.
  nlohmann::ordered_json body;
  body["appkey"] = appKey;
  body["username"] = userName;
  body["order"] = 0;
  body["data"] = gameData;
  // An indent of -1 gives one compact line. The replace handler puts a substitute character in
  // place of invalid UTF-8, where the default handler would throw.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CloudSaveExchange::FetchBody(std::string_view appKey, std::string_view userName) {
  nlohmann::ordered_json body;
  body["appkey"] = appKey;
  body["username"] = userName;
  body["order"] = 1;
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void CloudSaveExchange::PostGameData(const std::string& hostname, std::string_view appKey, const std::string& userName,
                                     const std::string& gameData, SuccessCallback successCallback, FailedCallback failedCallback) {
  std::vector<std::pair<std::string, std::string>> header{{"Content-Type", "text/json"}, {"Cache-Control", "no-store"}};
  AddAuthorization(header, _games.LocalUserSecret());
  AsyncProtocol(ExchangeAddress(hostname), std::move(header), StoreBody(appKey, userName, gameData), std::move(successCallback), std::move(failedCallback));
}

void CloudSaveExchange::AsyncProtocol(const std::string& connectUrl, std::vector<std::pair<std::string, std::string>> header,
                                      std::string body, SuccessCallback successCallback, FailedCallback failedCallback) {
  // The id is known only after Send returns, and the callback never runs inside Send.
  auto id = std::make_shared<platform::HttpClient::RequestId>(0);
  *id = _http.Post(connectUrl, std::move(header), std::move(body), kStoreTimeLimitSeconds,
                   [this, id, successCallback = std::move(successCallback),
                    failedCallback = std::move(failedCallback)](const platform::HttpResponse& response) {
                     // Erased before the callbacks run, so PendingCount no longer includes this
                     // store when they ask for it.
                     _stores.erase(*id);
                     if (response.Succeeded()) {
                       platform::LogInfo("Save Success");
                       if (successCallback) successCallback();
                     } else {
                       LogStoreFailure(response);
                       if (failedCallback) failedCallback();
                     }
                   });
  _stores.insert(*id);
}

void CloudSaveExchange::LogStoreFailure(const platform::HttpResponse& response) {
  // Without a status no reply came (offline, no route, time limit): a warning, as the record is
  // kept on the device and goes up with the next cloud save. A status is the server's refusal.
  if (response.status == 0) {
    platform::LogWarning("Save Failed : the server could not be reached (" + response.FailureText() + ")");
  } else {
    platform::LogError("Save Failed : " + response.FailureText());
  }
}

void CloudSaveExchange::LoadGameDataFromServer(const std::string& hostname, std::string_view appKey,
                                               LoadedCallback successCallback, FetchFailedCallback failedCallback,
                                               FailedCallback noCopyCallback) {
  if (!_games.IsSignedIn()) {
    platform::LogWarning("Load Failed : not signed in to the games service");
    // False, since nothing was sent and so no server replied.
    if (failedCallback) failedCallback(false);
    return;
  }
  LoadAsyncProtocol(ExchangeAddress(hostname), FetchBody(appKey, _games.LocalUserId()), _games.LocalUserSecret(),
                    std::move(successCallback), std::move(failedCallback), std::move(noCopyCallback));
}

// Needs no sign-in check, because both the user id and the secret come from the caller.
void CloudSaveExchange::LoadGameDataFromServerAs(const std::string& hostname, std::string_view appKey,
                                                 const platform::PlayerIdentity& who, LoadedCallback successCallback,
                                                 FetchFailedCallback failedCallback, FailedCallback noCopyCallback) {
  LoadAsyncProtocol(ExchangeAddress(hostname), FetchBody(appKey, who.userId), who.secret, std::move(successCallback),
                    std::move(failedCallback), std::move(noCopyCallback));
}

void CloudSaveExchange::LoadAsyncProtocol(const std::string& connectUrl, std::string body, const std::string& secret,
                                          LoadedCallback successCallback, FetchFailedCallback failedCallback,
                                          FailedCallback noCopyCallback) {
  Fetch fetch;
  fetch.successCallback = std::move(successCallback);
  fetch.failedCallback = std::move(failedCallback);
  fetch.noCopyCallback = std::move(noCopyCallback);
  // The transfer's own limit lies beyond the frame-time limit, which normally ends a slow fetch;
  // it only frees the transfer when frames stop coming.
  auto id = std::make_shared<platform::HttpClient::RequestId>(0);
  std::vector<std::pair<std::string, std::string>> header;
  AddAuthorization(header, secret);
  *id = _http.Post(connectUrl, std::move(header), std::move(body), kFetchTimeLimitSeconds + 5.0, [this, id](const platform::HttpResponse& response) {
    // The fetch is looked up by id because entries of the vector move as others are added or
    // erased. If Update has already given up on it, no id matches and the reply is dropped. The
    // game's callbacks are not run here but from Update.
    for (Fetch& pending : _fetches) {
      if (pending.id == *id) pending.reply = response;
    }
  });
  fetch.id = *id;
  _fetches.push_back(std::move(fetch));
}

void CloudSaveExchange::Update(float deltaTime) {
  std::vector<Fetch> ended;
  for (auto it = _fetches.begin(); it != _fetches.end();) {
    // A reply that is already there wins over the time limit. The time is tested before this frame
    // is added: a fetch at 9.9 seconds grows to 10.1 in a frame of 0.2 and ends at the next
    // Update, which leaves the HTTP client one more chance to deliver.
    if (it->reply.has_value() || it->elapsed > kFetchTimeLimitSeconds) {
      if (!it->reply.has_value()) _http.Cancel(it->id);
      ended.push_back(std::move(*it));
      it = _fetches.erase(it);
    } else {
      it->elapsed += deltaTime;
      ++it;
    }
  }
  // Callbacks may start new exchanges, so they run after the table has been updated.
  for (const Fetch& fetch : ended) FinishFetch(fetch);
}

// Works on an entry already taken out of _fetches, so a callback may start another fetch without
// disturbing this one.
void CloudSaveExchange::FinishFetch(const Fetch& fetch) {
  if (!fetch.reply.has_value() || !fetch.reply->Succeeded()) {
    // As for a save: no reply at all (offline, time limit) is a warning, the server's refusal an
    // error.
    if (!fetch.reply.has_value()) {
      platform::LogWarning("Load Failed : Timeout");
    } else if (fetch.reply->status == 0) {
      platform::LogWarning("Load Failed : " + fetch.reply->FailureText());
    } else {
      platform::LogError("Load Failed : " + fetch.reply->FailureText());
    }
    if (fetch.failedCallback) fetch.failedCallback(fetch.reply.has_value() && fetch.reply->status != 0);
    return;
  }
  std::string text = fetch.reply->body;
  // A reply sent as a JSON string loses its quotes here, so both forms continue alike. The Base64
  // alphabet has no quote, so no data is lost.
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  // Tested before decoding, since these five letters all belong to the Base64 alphabet and would
  // otherwise be reported as a text of the wrong length.
  if (text == "error") {
    if (fetch.noCopyCallback) {
      fetch.noCopyCallback();
    } else if (fetch.failedCallback) {
      // Without a handler for the missing copy this counts as a failure, with true because the
      // server did answer.
      fetch.failedCallback(true);
    }
    return;
  }
  // Base64::Decode accepts an empty text and returns zero bytes, so without this test an empty
  // reply would reach the success callback as an empty record.
  if (text.empty()) {
    platform::LogWarning("Load Failed : the server sent an empty reply; nothing is restored");
    if (fetch.failedCallback) fetch.failedCallback(true);
    return;
  }
  Result<std::vector<std::uint8_t>> bytes = Base64::Decode(text);
  if (!bytes.IsOk()) {
    platform::LogError("Load Failed : the reply is not Base64 (" + bytes.Error() + "); nothing is restored");
    if (fetch.failedCallback) fetch.failedCallback(true);
    return;
  }
  // The record is passed by reference to a local, so a callback that needs it later must copy it.
  // A missing or unreadable time doesn't hold the record back.
  if (fetch.successCallback) fetch.successCallback(bytes.Value(), SavedAtOf(*fetch.reply));
}

std::optional<std::int64_t> CloudSaveExchange::SavedAtOf(const platform::HttpResponse& reply) {
  const std::string text = reply.Header("x-saved-at");
  // Up to 12 digits: any time before the year 33000.
  if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (!text.empty()) platform::LogWarning("Load : the copy's time \"" + text.substr(0, 40) + "\" is not a number of seconds");
    return std::nullopt;
  }
  return std::stoll(text);
}

}  // namespace glyphora
