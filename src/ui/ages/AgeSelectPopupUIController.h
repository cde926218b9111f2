#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace glyphora {

// The regular-age panel: one button per regular age 0-5 ("AgeButton0" ... "AgeButton5"), the
// marker "SelectedImage" on the age being played and "BackButton". A press asks in the
// two-button dialog whether to start a new game of that age; yes closes the panel and starts it.
// It also runs the HUD's side of opening and closing (SetOnOffAgeSelectUI): the slide of the
// main interface and the board, the tab looks, the new-age flag and the back key. One per scene.
class AgeSelectPopupUIController final : public engine::ComponentOf<AgeSelectPopupUIController> {
 public:
  static constexpr int kAgeButtonCount = 6;
  static constexpr float kMarkerX = -150;
  static constexpr float kMarkerTopY = 514;
  static constexpr float kMarkerStepY = 152;
  static constexpr float kTabsIdleDelay = 0.3f;

  static AgeSelectPopupUIController* GetSharedInstance() { return _sharedInstance; }

  // Click handling of the age buttons, the marker, the open flag and the panel's visibility.
  void SetVisiblePopUp(bool isVisible);
  void SetAgeButtonState();
  void SetAgePopupOnOff(bool onOff) { _isAgePopUIOn = onOff; }
  bool GetAgePopupOnOff() const { return _isAgePopUIOn; }
  // Shows or hides "UnlockedImage" and its label on button `index` (0-5).
  void SetOnUnlockedImage(int index, bool isEnabled);

  // Opens the panel (true while closed); closes it otherwise, so a second tab press closes.
  void SetOnOffAgeSelectUI(bool isOn);
  void AgeSelectUIBackButtonEvent();

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void OnAgeButton(int ageIndex);
  void OnBackButton();
  void OnCoverButton();
  void OpenPanel();
  void ClosePanel();
  engine::Routine AgeButtonOff(int closing);

  static AgeSelectPopupUIController* _sharedInstance;

  engine::Button* _backButton = nullptr;
  std::array<engine::Button*, kAgeButtonCount> _ageSelectButton{};
  engine::SceneObject* _selectedImage = nullptr;
  bool _isAgePopUIOn = false;
  // Counts closings, so a delayed tidy-up of an earlier closing leaves a reopened panel alone.
  int _closings = 0;
};

}  // namespace glyphora
