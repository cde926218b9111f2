/*
 * Supplies the answers used when no panel takes a request: each returns false, so the caller can
 * tell that nothing opened. All but the daily bonus go through NotAvailable, which also logs the
 * panel's name.
 */
#include "ui/hud/HudPanels.h"

#include <string>

#include "platform/Log.h"

namespace glyphora {
namespace {

bool NotAvailable(const std::string& what) {
  platform::LogInfo("PlaySceneUIController: " + what + " is not available yet");
  return false;
}

}  // namespace

bool HudPanels::OpenAgeSelect() { return NotAvailable("the age panel"); }
bool HudPanels::OpenSpecialAgeSelect() { return NotAvailable("the special-age panel"); }
bool HudPanels::OpenMoreGames() { return NotAvailable("the more-games panel"); }
bool HudPanels::OpenBuildingInfo(int) { return NotAvailable("the building collection"); }
bool HudPanels::OpenSettings() { return NotAvailable("the settings panel"); }
bool HudPanels::OpenScreenshotCard(bool) { return NotAvailable("the screenshot card"); }
bool HudPanels::OpenTutorial() { return NotAvailable("the tutorial"); }
bool HudPanels::OpenLeaderboard() { return NotAvailable("the leaderboard screen"); }
// Returns false without logging, since false is also the ordinary answer when no bonus is due.
bool HudPanels::OpenDailyBonusIfDue() { return false; }

}  // namespace glyphora
