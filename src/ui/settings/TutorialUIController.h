#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
}

namespace glyphora {

// The tutorial page with its OK button "BackgroundImage/OKButton". Shown on a first play and
// from the settings panel; closing it (OK or the back key) clears the first-play flag for good.
// Fills the HUD's tutorial slot while it lives.
class TutorialUIController final : public engine::ComponentOf<TutorialUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};

  static TutorialUIController* GetSharedInstance() { return _sharedInstance; }

  void SetOnTutorial();
  void CloseUI();
  void BackButtonEvent();
  bool IsShown() const;

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void Hide();
  void OnOkButton();

  static TutorialUIController* _sharedInstance;
  engine::Button* _okButton = nullptr;
  bool _shownBeforeStart = false;
};

}  // namespace glyphora
