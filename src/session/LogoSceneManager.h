#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

namespace glyphora {

// Runs the start-up scene: brings up the analytics services, fades the maker's logo
// ("LogoImage") out, shows the title ("GameImage") and 3 s after the scene started loads
// "PlayScene".
class LogoSceneManager final : public engine::ComponentOf<LogoSceneManager> {
 public:
  static constexpr float kLogoFadeSeconds = 1.5f;
  static constexpr float kTitleDelaySeconds = 1.5f;
  static constexpr float kTitleFadeSeconds = 0.2f;
  static constexpr float kTitleShownSeconds = 1.5f;
  static constexpr const char* kPlayScene = "PlayScene";

  void OnCreated() override;
  void OnStarted() override;

  engine::Routine DelaySceneLoad();

 private:
  engine::Image* FindImage(const char* path);
  void FadeImage(engine::Image* image, float from, float to, float seconds);

  engine::Image* _logoImage = nullptr;
  engine::Image* _gameImage = nullptr;
};

}  // namespace glyphora
