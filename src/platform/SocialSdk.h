#pragma once
#include <functional>

namespace platform {

// The social SDK of a phone build (app statistics, sharing to a social network). The game only
// starts it, reports each app activation and hears when the SDK's own interface covers the game.
// The desktop form is social/DesktopSocialSdk.
class SocialSdk {
 public:
  // isGameShown is false while the SDK's interface covers the game, true once it is shown again.
  using HideGameCallback = std::function<void(bool isGameShown)>;

  virtual ~SocialSdk() = default;

  virtual bool IsInitialized() const = 0;
  // Starts the SDK. `onInitialized` runs once when the start has ended (IsInitialized tells
  // whether it worked), possibly before this returns; `onHideGame` runs every time the SDK's
  // interface covers or uncovers the game. Both run on the main loop.
  virtual void Init(std::function<void()> onInitialized, HideGameCallback onHideGame) = 0;
  // Reports that the application was activated (opened or brought back).
  virtual void ActivateApp() = 0;
};

// The SDK the game uses; null (the default) means none is installed.
void SetSocialSdk(SocialSdk* sdk);
SocialSdk* CurrentSocialSdk();

}  // namespace platform
