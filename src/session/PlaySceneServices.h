#pragma once
#include <string_view>

namespace glyphora {

// What the play session asks of the services around the game: sound effects and music, usage
// events and the platform games service. Registered with PlaySceneManager::SetServices by
// whoever owns those services. This default plays sound and music through the AudioManager and
// sends no events and no achievements.
class PlaySceneServices {
 public:
  virtual ~PlaySceneServices() = default;

  // A sound effect by resource path, volume 1, listener volume respected.
  virtual void PlaySimpleSound(std::string_view path);
  // The music of an age (index = age index) at a pitch.
  virtual void PlayBGM(int index, float pitch);
  virtual void SetBgmVolume(float volume);
  // A usage event with one parameter (none when `parameter` is empty).
  virtual void SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) {}
  // Achievement progress for the signed-in player; nothing when nobody is signed in.
  virtual void ReportAchievementProgress(std::string_view achievementId, double progress) {}
};

}  // namespace glyphora
