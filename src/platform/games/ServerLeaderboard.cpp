/*
 * Turns score posts and board requests into JSON POSTs on the shared HTTP client and turns the
 * answers back into pages. Post and Load only start a request; their callbacks run later, when the
 * client delivers the response. Load passes a successful body through ParsePage, which accepts a
 * page whole or not at all, so a caller gets either a complete board or nothing.
 */
#include "platform/games/ServerLeaderboard.h"

#include <nlohmann/json.hpp>

#include "platform/HttpClient.h"
#include "platform/Log.h"

namespace platform {
namespace {

std::vector<std::pair<std::string, std::string>> Headers(const std::string& secret) {
  return {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + secret}};
}

// Checks the type of each field before get<>() reads it, since nlohmann's get throws on a
// mismatch. A score written as 12.0 is a floating-point number and is refused.
std::optional<LeaderboardEntry> Entry(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto name = json.find("name");
  const auto score = json.find("score");
  const auto rank = json.find("rank");
  if (name == json.end() || !name->is_string() || score == json.end() || !score->is_number_integer() || rank == json.end() ||
      !rank->is_number_integer()) {
    return std::nullopt;
  }
  return LeaderboardEntry{name->get<std::string>(), score->get<std::int64_t>(), rank->get<int>()};
}

}  // namespace

ServerLeaderboard::ServerLeaderboard(HttpClient& http, std::string hostUrl, std::string appKey)
    : _http(http), _hostUrl(std::move(hostUrl)), _appKey(std::move(appKey)) {}

void ServerLeaderboard::Post(const std::string& userId, const std::string& secret, int age, std::int64_t score) {
  const nlohmann::ordered_json body{{"appkey", _appKey}, {"username", userId}, {"age", age}, {"score", score}};
  // The callback captures only `age`, by value, so it does not depend on this object still
  // existing when the answer comes.
  _http.Post(_hostUrl + "/leaderboard/post", Headers(secret), body.dump(), kTimeLimitSeconds, [age](const HttpResponse& response) {
    if (response.Succeeded()) {
      LogInfo("leaderboard: score of age " + std::to_string(age) + " posted");
    } else {
      LogWarning("leaderboard: the score post failed: " + response.FailureText());
    }
  });
}

void ServerLeaderboard::Load(const std::string& userId, const std::string& secret, int age,
                             std::function<void(std::optional<LeaderboardPage>)> done) {
  const nlohmann::ordered_json body{{"appkey", _appKey}, {"username", userId}, {"age", age}};
  _http.Post(_hostUrl + "/leaderboard/load", Headers(secret), body.dump(), kTimeLimitSeconds,
             [done = std::move(done)](const HttpResponse& response) {
               // Transport failure, an error status and an unreadable body all leave `page` empty,
               // so `done` is still called, with nothing.
               std::optional<LeaderboardPage> page;
               if (response.Succeeded()) page = ParsePage(response.body);
               if (!page) LogWarning("leaderboard: no board: " + (response.Succeeded() ? "unreadable answer" : response.FailureText()));
               if (done) done(std::move(page));
             });
}

std::optional<LeaderboardPage> ServerLeaderboard::ParsePage(std::string_view body) {
  // With exceptions switched off, malformed text yields a discarded value, which the next line
  // tests.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  const auto top = json.find("top");
  if (top == json.end() || !top->is_array()) return std::nullopt;
  LeaderboardPage page;
  for (const nlohmann::json& line : *top) {
    std::optional<LeaderboardEntry> entry = Entry(line);
    // One bad line refuses the whole board rather than leaving a gap in the ranking.
    if (!entry) return std::nullopt;
    page.top.push_back(std::move(*entry));
  }
  const auto own = json.find("own");
  // A missing or null "own" is valid and leaves page.own empty; one that is present but malformed
  // refuses the page.
  if (own != json.end() && !own->is_null()) {
    page.own = Entry(*own);
    if (!page.own) return std::nullopt;
  }
  return page;
}

}  // namespace platform
