#pragma once
#include "engine/Component.h"

namespace glyphora {

// Starts the social SDK (platform::CurrentSocialSdk) and reports each app activation to it. It is
// placed in the scenes and lives once for the whole application: the first instance becomes
// Instance and survives scene changes, a later one (a scene loaded again) destroys its own
// object. While the SDK's own interface covers the game the game's time scale is 0, so every
// animation and timed routine stands still.
class SocialSdkMgr final : public engine::ComponentOf<SocialSdkMgr> {
 public:
  static SocialSdkMgr* Instance() { return _instance; }

  // The SDK's answer to its start: an activation when it is up, a log line when it is not.
  void InitCallback();
  // The SDK's interface covers (false) or uncovers (true) the game.
  void OnHideGame(bool isGameShown);

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  static SocialSdkMgr* _instance;
};

}  // namespace glyphora
