#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace glyphora {

// A stand-alone countdown to the next claim: a text shows the time left or "Claim Reward!", and
// a claim button is interactable only when a claim is possible. It grants nothing itself; it keeps
// the time of the last claim under "LastRewarded" (100-nanosecond ticks since 0001-01-01, local
// time). Its parts, set in the layout: `secondsToWait`, `rewardButton` and `displayText` (child
// paths, "RewardButton" and "DisplayText" by default).
class DailyReward final : public engine::ComponentOf<DailyReward> {
 public:
  static constexpr std::string_view kLastRewardedKey = "LastRewarded";
  static constexpr std::uint64_t kTicksPerMillisecond = 10000;

  // The clock's time in ticks since 0001-01-01.
  static std::uint64_t NowTicks();
  // "05h 03m 07s" for a positive wait in seconds.
  static std::string FormatWait(float secondsLeft);

  bool CanGetReward();
  void GetReward();

  int secondsToWait = 0;
  bool canGetReward = false;
  engine::Button* rewardButton = nullptr;
  engine::Text* displayText = nullptr;
  std::uint64_t lastRewarded = 0;
  std::uint64_t difference = 0;
  std::uint64_t milisec = 0;
  float milisecToWait = 0;
  float secondsLeft = 0;

  void OnCreated() override;
  void OnStarted() override;
  void OnUpdate(float deltaTime) override;
  void Configure(const nlohmann::json& fields) override;

 private:
  std::string _buttonPath = "RewardButton";
  std::string _textPath = "DisplayText";
};

}  // namespace glyphora
