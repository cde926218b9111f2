#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/CloudSaveSink.h"
#include "platform/HttpClient.h"

namespace platform {
class Clock;
class GamesService;
struct PlayerIdentity;
}  // namespace platform

namespace glyphora {

// The copy of the player record on the game-data server. Both exchanges POST a small compact
// JSON object to the server's base address followed by "?dnl=" and the seconds of the local
// clock: a store {"appkey","username","order":0,"data"} and a fetch {"appkey","username",
// "order":1}, whose reply is the kept Base64 text (bare or as a JSON string) or the word error.
// Both are fire-and-forget for the game: a failure is written to the log and reported only to
// an optional failure callback. Transfers advance in the HTTP client's Update(); the fetch's
// time limit counts frame time, given to Update(deltaTime) once per frame.
class CloudSaveExchange final : public CloudSaveSink {
 public:
  using SuccessCallback = std::function<void()>;
  // The fetched record and, when the server tells it (reply header "X-Saved-At"), the time the
  // copy was stored in seconds since 1970-01-01 UTC.
  using LoadedCallback = std::function<void(const std::vector<std::uint8_t>& record, std::optional<std::int64_t> savedAt)>;
  using FailedCallback = std::function<void()>;
  // A fetch that brought no record: `replied` when the server answered (refused it, such as a
  // wrong secret or too many requests, failed itself, or sent no readable copy), false when no
  // reply came at all (offline, no route, time limit) or nothing was sent.
  using FetchFailedCallback = std::function<void(bool replied)>;

  // A store is watched until its transfer really ends (this is its transfer time limit), so
  // "Save Success" is written only for a store the server accepted.
  static constexpr double kStoreTimeLimitSeconds = 30.0;
  // A fetch gives up after this much frame time; a reply that comes later is ignored.
  static constexpr float kFetchTimeLimitSeconds = 10.0f;

  CloudSaveExchange(platform::HttpClient& http, platform::GamesService& games, const platform::Clock& clock);
  ~CloudSaveExchange() override;
  CloudSaveExchange(const CloudSaveExchange&) = delete;
  CloudSaveExchange& operator=(const CloudSaveExchange&) = delete;

  // The application's exchange; null when the game runs without one (nothing is sent then).
  static CloudSaveExchange* GetSharedInstance();
  static void SetSharedInstance(CloudSaveExchange* instance);

  // A cloud save of the record: stored on the server under the local user's id while that user
  // is signed in to the games service, with the configured server address and application key;
  // otherwise nothing is sent.
  void SaveRecord(const std::string& base64) override;
  // The same with callbacks: the failure callback also runs when nobody is signed in.
  void SaveRecord(const std::string& base64, SuccessCallback successCallback, FailedCallback failedCallback);

  // Starts a store; returns at once.
  void PostGameData(const std::string& hostname, std::string_view appKey, const std::string& userName,
                    const std::string& gameData, SuccessCallback successCallback = {}, FailedCallback failedCallback = {});
  // Starts a fetch of the local user's record; returns at once.
  // `noCopyCallback`, when given, runs instead of the failure callback when the server answered
  // that it holds no record.
  void LoadGameDataFromServer(const std::string& hostname, std::string_view appKey, LoadedCallback successCallback = {},
                              FetchFailedCallback failedCallback = {}, FailedCallback noCopyCallback = {});
  // Starts a one-off fetch of the record of `who` (an identity not taken over yet, such as that
  // of a transfer code); the games service's identity is left alone. Returns at once.
  void LoadGameDataFromServerAs(const std::string& hostname, std::string_view appKey, const platform::PlayerIdentity& who,
                                LoadedCallback successCallback = {}, FetchFailedCallback failedCallback = {},
                                FailedCallback noCopyCallback = {});

  // Advances the fetches by one frame of `deltaTime` seconds.
  void Update(float deltaTime);
  // Stores and fetches that have not ended yet.
  std::size_t PendingCount() const { return _stores.size() + _fetches.size(); }

  platform::GamesService& Games() { return _games; }
  // The application's HTTP client (polled once per frame with the exchange), for other requests
  // of the game such as the remote settings file.
  platform::HttpClient& Http() { return _http; }

  // The address of an exchange started now: hostname + "?dnl=" + the local clock's seconds.
  std::string ExchangeAddress(const std::string& hostname) const;
  static std::string StoreBody(std::string_view appKey, std::string_view userName, std::string_view gameData);
  static std::string FetchBody(std::string_view appKey, std::string_view userName);
  // The copy's time from the reply header "X-Saved-At" (decimal Unix seconds); nothing when
  // the header is absent or is not such a number.
  static std::optional<std::int64_t> SavedAtOf(const platform::HttpResponse& reply);

 private:
  struct Fetch {
    platform::HttpClient::RequestId id = 0;
    float elapsed = 0.0f;
    std::optional<platform::HttpResponse> reply;
    LoadedCallback successCallback;
    FetchFailedCallback failedCallback;
    FailedCallback noCopyCallback;
  };

  // Both exchanges prove the user with the games service's secret ("Authorization: Bearer"),
  // when it has one; the body stays as it is.
  static void AddAuthorization(std::vector<std::pair<std::string, std::string>>& header, const std::string& secret);
  // Logs a store that did not succeed, at a level that tells no reply from a refusal.
  static void LogStoreFailure(const platform::HttpResponse& response);
  void AsyncProtocol(const std::string& connectUrl, std::vector<std::pair<std::string, std::string>> header,
                     std::string body, SuccessCallback successCallback, FailedCallback failedCallback);
  void LoadAsyncProtocol(const std::string& connectUrl, std::string body, const std::string& secret,
                         LoadedCallback successCallback, FetchFailedCallback failedCallback, FailedCallback noCopyCallback);
  // Handles the reply of a completed fetch.
  static void FinishFetch(const Fetch& fetch);

  platform::HttpClient& _http;
  platform::GamesService& _games;
  const platform::Clock& _clock;
  std::set<platform::HttpClient::RequestId> _stores;
  std::vector<Fetch> _fetches;

  static CloudSaveExchange* _sharedInstance;
};

}  // namespace glyphora
