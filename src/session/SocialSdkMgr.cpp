/*
 * Brings up the platform's social SDK and passes its answers to the game. The first component to
 * be created claims the shared instance; OnStarted then either reports an activation to an SDK
 * that is already up or starts it, and the SDK answers through InitCallback and OnHideGame.
 */
#include "session/SocialSdkMgr.h"

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "platform/Log.h"
#include "platform/SocialSdk.h"

namespace glyphora {

SocialSdkMgr* SocialSdkMgr::_instance = nullptr;

void SocialSdkMgr::OnCreated() {
  engine::Engine& engine = engine::Engine::Get();
  if (_instance != nullptr && _instance != this) {
    engine.Destroy(Owner());
    return;
  }
  _instance = this;
  engine.DontDestroyOnLoad(Owner());
}

void SocialSdkMgr::OnStarted() {
  // A duplicate has asked for its own destruction in OnCreated but may still be started; it must
  // not start the SDK a second time.
  if (_instance != this) return;
  platform::SocialSdk* sdk = platform::CurrentSocialSdk();
  if (sdk == nullptr) {
    platform::LogInfo("SocialSdkMgr: no social SDK on this platform");
    return;
  }
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  // The SDK may answer after this component is gone (the application ending).
  const engine::Handle<SocialSdkMgr> self = engine::MakeHandle(this);
  sdk->Init(
      [self] {
        if (SocialSdkMgr* manager = self.Get()) manager->InitCallback();
      },
      [self](bool isGameShown) {
        if (SocialSdkMgr* manager = self.Get()) manager->OnHideGame(isGameShown);
      });
}

void SocialSdkMgr::InitCallback() {
  platform::SocialSdk* sdk = platform::CurrentSocialSdk();
  if (sdk != nullptr && sdk->IsInitialized()) {
    sdk->ActivateApp();
  } else {
    platform::LogWarning("Failed to Initialize the Social SDK");
  }
}

void SocialSdkMgr::OnHideGame(bool isGameShown) { engine::Engine::Get().GetTime().SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void SocialSdkMgr::OnDestroyed() {
  // A duplicate's end must leave the first instance registered.
  if (_instance == this) _instance = nullptr;
}

}  // namespace glyphora
