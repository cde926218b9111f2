#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}

namespace glyphora {

class TextLocalizationController;

// The prompt that a newer version of the game is out: "BackgroundImage/ScriptText" (the message),
// "BackgroundImage/NoButton" (closes it) and "BackgroundImage/YesButton" (opens the game's store
// page, then closes). Where the platform has no store page for the game (the desktop) the Yes
// button and "BackgroundImage/DivideLine_V" are hidden and the No button, centred, reads OK in
// the Yes caption's colour.
// Hidden it is deactivated and parked to the side. The back key leaves it open: only its buttons
// close it. One per scene (class-wide instance).
class NewUpdatePopupUIController final : public engine::ComponentOf<NewUpdatePopupUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{5000, 0, 0};

  static NewUpdatePopupUIController* SharedInstance() { return _sharedInstance; }
  // What opening the prompt runs first to leave the magic-wand mode; the session side sets it.
  static void SetLeaveEvolveModeCallback(std::function<void()> leaveEvolveMode);

  void SetOnPopupUI();
  void SetOffPopupUI();
  void BackButtonEvent();
  bool IsShowing() const { return _isShowing; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void Hide();
  // One button (OK) without a store page to offer, else Later and Update side by side.
  void LayOutButtons(bool offersStorePage);
  void OnNoButton();
  void OnYesButton();

  static NewUpdatePopupUIController* _sharedInstance;
  static std::function<void()> _leaveEvolveMode;

  engine::Button* _noButton = nullptr;
  engine::Button* _okButton = nullptr;
  TextLocalizationController* _scriptText = nullptr;
  TextLocalizationController* _noCaption = nullptr;
  engine::Text* _noLabel = nullptr;
  engine::SceneObject* _divideLine = nullptr;
  engine::Vec2 _noButtonPosition;
  // The No caption's colours: its own beside the Update button, the Update caption's alone.
  engine::Color _laterColor;
  engine::Color _confirmColor;
  bool _isShowing = false;
};

}  // namespace glyphora
