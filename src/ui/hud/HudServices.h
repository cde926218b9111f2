#pragma once
#include <functional>
#include <string_view>

namespace glyphora {

// The outside services the HUD and the result screen talk to: usage events, the platform games
// service (achievement, leaderboard), the store page and the picture-sharing app check. This
// default does nothing: nobody is signed in and no sharing app is installed.
class HudServices {
 public:
  virtual ~HudServices() = default;

  virtual void SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) {}
  virtual bool IsSignedIn() const { return false; }
  // Starts the sign-in; `done` hears whether it succeeded.
  virtual void SignIn(std::function<void(bool)> done) { done(false); }
  virtual void ReportAchievementProgress(std::string_view achievementId, double progress) {}
  virtual void PostLeaderboardScore(std::string_view leaderboardId, int score) {}
  virtual void ShowLeaderboard() {}
  virtual void OpenStorePage() {}
  virtual bool IsInstagramInstalled() const { return false; }
};

}  // namespace glyphora
