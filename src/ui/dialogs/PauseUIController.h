#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
}

namespace glyphora {

// The pause panel with its single play button "Button_Play". Hidden when its scene starts; the
// play button and the back key close it.
class PauseUIController final : public engine::ComponentOf<PauseUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{-3500, 0, 0};

  static PauseUIController* SharedInstance() { return _sharedInstance; }

  // Shows the panel and pushes its back-key handler.
  void SetOnSettingUI();
  // Hides the panel and removes its back-key handler.
  void CloseUI();
  void BackButtonEvent();

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void Hide();
  void OnPlayButton();

  static PauseUIController* _sharedInstance;
  engine::Button* _playButton = nullptr;
  bool _shownBeforeStart = false;
};

}  // namespace glyphora
