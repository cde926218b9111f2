/*
 * Counts down from the last claim to the next. OnStarted loads the stored claim time, each update
 * recomputes the wait from the clock and refreshes button and text, and GetReward stamps a new
 * claim. Because the wait is derived from the stored time and not counted frame by frame, time
 * spent outside the scene counts too.
 */
#include "ui/gifts/DailyReward.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/FindPart.h"
#include "engine/JsonFields.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

// Seconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kSecondsBeforeEpoch = 62135596800;
constexpr std::uint64_t kTicksPerSecond = 10000000;

std::uint64_t ParseTicks(const std::string& text) {
  if (text.empty()) return 0;
  std::uint64_t value = 0;
  for (const char c : text) {
    // The limit is tested before multiplying, so value * 10 + 9 still fits in 64 bits.
    if (c < '0' || c > '9' || value > (UINT64_MAX - 9) / 10) {
      platform::LogWarning("DailyReward: unreadable \"LastRewarded\" \"" + text + "\", counted as never claimed");
      return 0;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

std::uint64_t DailyReward::NowTicks() {
  const std::int64_t seconds = platform::SecondsFromCivil(engine::Engine::Get().GetClock().Now()) + kSecondsBeforeEpoch;
  // The clock is read in whole seconds, so ticks advance in steps of 10,000,000; a time before
  // year 1 becomes 0.
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds) * kTicksPerSecond;
}

// For example, 18187 s gives 5 hours with 187 s over, then 3 minutes and 7 seconds.
std::string DailyReward::FormatWait(float left) {
  const int whole = static_cast<int>(left);
  const int hours = whole / 3600;
  const float rest = left - static_cast<float>(hours * 3600);
  const int minutes = static_cast<int>(rest) / 60;
  const int seconds = static_cast<int>(std::lround(std::fmod(rest, 60.0f)));
  char text[48];
  std::snprintf(text, sizeof text, "%02dh %02dm %02ds", hours, minutes, seconds);
  return text;
}

// Absent fields keep their present values; the paths must be set before OnCreated looks the parts
// up by them.
void DailyReward::Configure(const nlohmann::json& fields) {
  secondsToWait = engine::json::Int(fields, "secondsToWait", secondsToWait);
  _buttonPath = engine::json::String(fields, "rewardButton", _buttonPath);
  _textPath = engine::json::String(fields, "displayText", _textPath);
}

void DailyReward::OnCreated() {
  rewardButton = engine::FindPart<engine::Button>(Owner(), _buttonPath, "DailyReward");
  displayText = engine::FindPart<engine::Text>(Owner(), _textPath, "DailyReward");
  if (rewardButton != nullptr) rewardButton->AddListener(*this, [this] { GetReward(); });
}

void DailyReward::OnStarted() {
  lastRewarded = ParseTicks(engine::Engine::Get().Preferences().GetString(kLastRewardedKey, ""));
  canGetReward = CanGetReward();
}

bool DailyReward::CanGetReward() {
  const std::uint64_t now = NowTicks();
  // A claim stamped in the future (clock set back) counts as just made.
  difference = now > lastRewarded ? now - lastRewarded : 0;
  milisec = difference / kTicksPerMillisecond;
  milisecToWait = static_cast<float>(secondsToWait) * 1000.0f;
  secondsLeft = (milisecToWait - static_cast<float>(milisec)) / 1000.0f;
  // With a wait of 60 s, a claim 60 s old leaves 0 and is refused, one 61 s old leaves -1 and is
  // allowed. A stored time of 0, never claimed, lies so far back that the claim is open at once.
  return secondsLeft < 0;
}

void DailyReward::OnUpdate(float) {
  canGetReward = CanGetReward();
  if (rewardButton != nullptr) rewardButton->SetInteractable(canGetReward);
  if (displayText != nullptr) displayText->SetText(canGetReward ? "Claim Reward!" : FormatWait(secondsLeft));
}

void DailyReward::GetReward() {
  if (!canGetReward) return;
  lastRewarded = NowTicks();
  engine::Engine::Get().Preferences().SetString(kLastRewardedKey, std::to_string(lastRewarded));
  // Closes the claim at once, so a second tap before the next update does nothing.
  canGetReward = false;
}

}  // namespace glyphora
