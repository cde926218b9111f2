/*
 * Connects the HUD to analytics, the store page, sign-in and the leaderboards. Sign-in and scores
 * share one lookup of the games service, which may find none; each caller then has its own quiet
 * answer, so the HUD need not know whether the service exists.
 */
#include "analytics/AnalyticsHudServices.h"

#include "analytics/GameAnalytics.h"
#include "data/CloudSaveExchange.h"
#include "data/Constants_Glyphora.h"
#include "engine/Engine.h"
#include "platform/GamesService.h"
#include "platform/Log.h"
#include "platform/StorePage.h"
#include "platform/UrlOpener.h"

namespace glyphora {
namespace {

// Looked up on each call and not kept, so the answer follows the exchange that exists at that
// moment.
platform::GamesService* Games() {
  CloudSaveExchange* exchange = CloudSaveExchange::GetSharedInstance();
  return exchange != nullptr ? &exchange->Games() : nullptr;
}

}  // namespace

void AnalyticsHudServices::SendAnalyticsEvent(std::string_view name, std::string_view parameter,
                                              std::string_view value) {
  GameAnalytics::SendEvent(name, parameter, value);
}

void AnalyticsHudServices::OpenStorePage() {
  const auto page = platform::StorePageUrl(engine::Engine::Get().Device().platform);
  if (!page) {
    platform::LogInfo("OpenStorePage: this platform has no store page for the game");
    return;
  }
  platform::OpenUrl(*page);
}

}  // namespace glyphora

namespace glyphora {

bool AnalyticsHudServices::IsSignedIn() const {
  const platform::GamesService* games = Games();
  return games != nullptr && games->IsSignedIn();
}

void AnalyticsHudServices::SignIn(std::function<void(bool)> done) {
  platform::GamesService* games = Games();
  if (games == nullptr) {
    // Without a games service the callback runs before SignIn returns.
    if (done) done(false);
    return;
  }
  games->Authenticate(std::move(done));
}

void AnalyticsHudServices::PostLeaderboardScore(std::string_view leaderboardId, int score) {
  platform::GamesService* games = Games();
  if (games == nullptr) return;
  const auto& ids = Constants_Glyphora::_leaderboardId;
  // The position in the id list is the age PostScore expects: an id found at position 2 posts to
  // age 2. The first match ends the search.
  for (std::size_t age = 0; age < ids.size(); ++age) {
    if (ids[age] != leaderboardId) continue;
    games->PostScore(static_cast<int>(age), score);
    return;
  }
  platform::LogWarning("leaderboard: unknown leaderboard id " + std::string(leaderboardId) + "; the score is not posted");
}

}  // namespace glyphora
