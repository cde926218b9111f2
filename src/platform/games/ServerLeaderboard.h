#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/GamesService.h"

namespace platform {

class HttpClient;

// The leaderboards of the game-data server: "POST <host>/leaderboard/post" with
// {"appkey","username","age","score"} and "POST <host>/leaderboard/load" with
// {"appkey","username","age"}, both proven by the player's secret as a bearer token.
class ServerLeaderboard {
 public:
  static constexpr double kTimeLimitSeconds = 10.0;

  // `hostUrl` is the server's scheme and host, e.g. "http://127.0.0.1:8765".
  ServerLeaderboard(HttpClient& http, std::string hostUrl, std::string appKey);

  // Sends the score; the answer is only logged.
  void Post(const std::string& userId, const std::string& secret, int age, std::int64_t score);
  // Loads a board; `done` runs in the HTTP client's Update() with the page, or nothing on any
  // failure.
  void Load(const std::string& userId, const std::string& secret, int age,
            std::function<void(std::optional<LeaderboardPage>)> done);

  // The page in a load answer; nothing when the text is not one.
  static std::optional<LeaderboardPage> ParsePage(std::string_view body);

 private:
  HttpClient& _http;
  std::string _hostUrl;
  std::string _appKey;
};

}  // namespace platform
