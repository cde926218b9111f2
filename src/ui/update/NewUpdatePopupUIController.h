#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/DeviceInfo.h"

namespace engine {
class Button;
}

namespace glyphora {

class TextLocalizationController;

// The prompt that a newer version of the game is in the store: "BackgroundImage/ScriptText"
// (the message), "BackgroundImage/NoButton" (closes it) and "BackgroundImage/YesButton" (opens
// the game's store page, then closes). Hidden it is deactivated and parked to the side. The back
// key leaves it open: only its buttons close it. One per scene (class-wide instance).
class NewUpdatePopupUIController final : public engine::ComponentOf<NewUpdatePopupUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{5000, 0, 0};
  static constexpr const char* kAndroidStorePage =
      "https://play.google.com/store/apps/details?id=com.quennet.glyphora";
  static constexpr const char* kIPhoneStorePage = "https://apps.apple.com/app/glyphora/id0";

  static NewUpdatePopupUIController* SharedInstance() { return _sharedInstance; }
  // The store page of the game: the Android store's details page on Android, the iPhone store's
  // page everywhere else.
  static std::string StorePageUrl(platform::PlatformKind platform);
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
  void OnNoButton();
  void OnYesButton();
  engine::Button* FindButton(const char* path);

  static NewUpdatePopupUIController* _sharedInstance;
  static std::function<void()> _leaveEvolveMode;

  engine::Button* _noButton = nullptr;
  engine::Button* _okButton = nullptr;
  TextLocalizationController* _scriptText = nullptr;
  bool _isShowing = false;
};

}  // namespace glyphora
