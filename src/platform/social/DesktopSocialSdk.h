#pragma once
#include "platform/SocialSdk.h"

namespace platform {

class AnalyticsSink;

// The desktop has no social network app: the SDK starts at once, its app activations go to the
// analytics sink as the social service's "ActivateApp" event, and it has no interface of its own
// that could cover the game.
class DesktopSocialSdk final : public SocialSdk {
 public:
  static constexpr const char* kActivateAppEvent = "ActivateApp";

  // `sink` may be null (nothing is sent); the caller keeps it alive while this lives.
  explicit DesktopSocialSdk(AnalyticsSink* sink) : _sink(sink) {}

  bool IsInitialized() const override { return _initialized; }
  void Init(std::function<void()> onInitialized, HideGameCallback onHideGame) override;
  void ActivateApp() override;

 private:
  AnalyticsSink* _sink;
  bool _initialized = false;
};

}  // namespace platform
