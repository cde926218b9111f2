#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace glyphora {

// The loading overlay shown while the game waits (a scene load, a server answer). While it is up
// the back key does nothing. It keeps no count: each "on" pushes one handler, each "off" hides
// the overlay and removes one.
class LoadingUIController final : public engine::ComponentOf<LoadingUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};

  static LoadingUIController* SharedInstance() { return _sharedInstance; }

  void SetOnOffLoadingUI(bool isOn);
  // Back key while the overlay is up: pushes itself again, so the key is swallowed.
  void BackButtonEvent();

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  static LoadingUIController* _sharedInstance;
};

}  // namespace glyphora
