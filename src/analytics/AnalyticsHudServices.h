#pragma once
#include "ui/hud/HudServices.h"

namespace glyphora {

// The HUD's services with its usage events sent through GameAnalytics, the store page opened
// through the platform's URL opener, and the sign-in and the leaderboard score post going to the
// application's games service (the one of the cloud save exchange) when there is one.
class AnalyticsHudServices final : public HudServices {
 public:
  void SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
  void OpenStorePage() override;
  bool IsSignedIn() const override;
  void SignIn(std::function<void(bool)> done) override;
  // Posts to the board of the age whose leaderboard id this is; an unknown id is dropped.
  void PostLeaderboardScore(std::string_view leaderboardId, int score) override;
};

}  // namespace glyphora
