/*
 * Sends the HUD's requests to whichever panel has filled the matching slot. For most panels the
 * slot is tried first, and the HudPanels default runs if it is empty or returns false; the daily
 * bonus uses the default only for an empty slot. The direction pad's calls have no such fallback.
 */
#include "ui/hud/HudPanelRouter.h"

namespace glyphora {

HudPanelRouter& HudPanelRouter::Get() {
  static HudPanelRouter router;
  return router;
}

// Short-circuiting matters here: once the slot returns true the default is not run, so nothing is
// logged for a panel that opened.
bool HudPanelRouter::OpenAgeSelect() { return (ageSelect && ageSelect()) || HudPanels::OpenAgeSelect(); }

bool HudPanelRouter::OpenSpecialAgeSelect() {
  return (specialAgeSelect && specialAgeSelect()) || HudPanels::OpenSpecialAgeSelect();
}

bool HudPanelRouter::OpenMoreGames() { return (moreGames && moreGames()) || HudPanels::OpenMoreGames(); }

bool HudPanelRouter::OpenBuildingInfo(int ageIndex) {
  return (buildingInfo && buildingInfo(ageIndex)) || HudPanels::OpenBuildingInfo(ageIndex);
}

bool HudPanelRouter::OpenSettings() { return (settings && settings()) || HudPanels::OpenSettings(); }

bool HudPanelRouter::OpenScreenshotCard(bool isPlaying) {
  return (screenshotCard && screenshotCard(isPlaying)) || HudPanels::OpenScreenshotCard(isPlaying);
}

bool HudPanelRouter::OpenLeaderboard() { return (leaderboard && leaderboard()) || HudPanels::OpenLeaderboard(); }

bool HudPanelRouter::OpenTutorial() { return (tutorial && tutorial()) || HudPanels::OpenTutorial(); }

// No bonus due is an ordinary answer, so the default's log line is only for a missing panel.
bool HudPanelRouter::OpenDailyBonusIfDue() { return dailyBonusIfDue ? dailyBonusIfDue() : HudPanels::OpenDailyBonusIfDue(); }

void HudPanelRouter::SetControllerVisible(bool isVisible) {
  if (controllerVisible) controllerVisible(isVisible);
}

void HudPanelRouter::SetControllerImagesVisible(bool isVisible) {
  if (controllerImagesVisible) controllerImagesVisible(isVisible);
}

std::optional<engine::Vec2> HudPanelRouter::ControllerCentre() const {
  // An empty slot and a hidden pad both give no value, so callers such as Santa's choice of corner
  // need a single test.
  return controllerCentre ? controllerCentre() : std::nullopt;
}

}  // namespace glyphora
