#pragma once

namespace glyphora {

// The panels the HUD opens that live in other components: the age panels, the building
// collection, settings, the screenshot card, the tutorial, the daily bonus and the direction
// pad. Each call answers whether a panel took it; this default has none of them yet and logs
// "... not available yet" so a press is visible in the log and changes nothing on screen.
class HudPanels {
 public:
  virtual ~HudPanels() = default;

  virtual bool OpenAgeSelect();
  virtual bool OpenSpecialAgeSelect();
  virtual bool OpenMoreGames();
  virtual bool OpenBuildingInfo(int ageIndex);
  virtual bool OpenSettings();
  virtual bool OpenScreenshotCard(bool isPlaying);
  virtual bool OpenTutorial();
  // The leaderboard screen of the games service.
  virtual bool OpenLeaderboard();
  // Opens the daily bonus when one is due; false when none is due or there is no panel.
  virtual bool OpenDailyBonusIfDue();
  // The direction pad (ControllerManager.SetVisible / SetVisibleImage).
  virtual void SetControllerVisible(bool isVisible) {}
  virtual void SetControllerImagesVisible(bool isVisible) {}
};

}  // namespace glyphora
