#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace glyphora {

// The special-age panel: "SpecialAgeButton0" starts Egypt (age 6), "SpecialAgeButton1" China
// (age 7), each after the two-button dialog's yes; "SelectedImage" marks the special age being
// played; the China button's "UpdateImage" says the age is new while the stored flag is set.
// Like the regular panel it also runs the HUD's side of its tab (SetOnOffSpecialAgeSelectUI).
class SpecialAgePopupUIController final : public engine::ComponentOf<SpecialAgePopupUIController> {
 public:
  static constexpr int kEgyptAge = 6;
  static constexpr int kChinaAge = 7;
  static constexpr float kMarkerX = -145;
  static constexpr float kEgyptMarkerY = 454;
  static constexpr float kChinaMarkerY = 302;
  static constexpr float kTabsIdleDelay = 0.3f;

  static SpecialAgePopupUIController* GetSharedInstance() { return _sharedInstance; }

  // The marker, the open flag and the panel's visibility (click handling stays as it is).
  void SetVisiblePopUp(bool isVisible);
  void SetSpecailAgeButtonState();
  void SetSpecialAgePopupOnOff(bool onOff) { _isSpecialAgePopUIOn = onOff; }
  bool GetSpecialAgePopupOnOff() const { return _isSpecialAgePopUIOn; }
  // Index 0 = Egypt button, 1 = China button; other indices do nothing.
  void SetOnUnlockedImage(int index, bool isEnabled);

  // Opens the panel (true while closed); closes it otherwise.
  void SetOnOffSpecialAgeSelectUI(bool isOn);
  void SpecailAgeSelectUIBackButtonEvent();

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void OnAgeButton(int ageIndex);
  void OnBackButton();
  void OpenPanel();
  void ClosePanel();
  // Every age is unlocked, so both special buttons carry the unlocked marker.
  void RefreshUnlockMarks();
  engine::Button* AgeButton(int index) const;
  engine::Routine AgeButtonOff(int closing);

  static SpecialAgePopupUIController* _sharedInstance;

  engine::Button* _backButton = nullptr;
  engine::Button* _specialAgeEgyptSelectButton = nullptr;
  engine::Button* _specialAgeChinaSelectButton = nullptr;
  engine::SceneObject* _selectedImage = nullptr;
  bool _isSpecialAgePopUIOn = false;
  int _closings = 0;
};

}  // namespace glyphora
