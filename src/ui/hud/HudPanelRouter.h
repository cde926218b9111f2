#pragma once
#include <functional>
#include <optional>

#include "engine/Math.h"

#include "ui/hud/HudPanels.h"

namespace glyphora {

// The HUD's way to the panels: each panel fills its slot while it lives (and empties it when it
// goes), so the HUD reaches every panel through one object and no panel knows the others. An
// empty slot, or one whose panel declines, falls back to the default (logged, nothing opens).
class HudPanelRouter final : public HudPanels {
 public:
  static HudPanelRouter& Get();

  std::function<bool()> ageSelect;
  std::function<bool()> specialAgeSelect;
  std::function<bool()> moreGames;
  std::function<bool(int)> buildingInfo;
  std::function<bool()> settings;
  std::function<bool(bool)> screenshotCard;
  std::function<bool()> tutorial;
  std::function<bool()> leaderboard;
  std::function<bool()> dailyBonusIfDue;
  std::function<void(bool)> controllerVisible;
  std::function<void(bool)> controllerImagesVisible;
  // Where the direction pad is on the canvas while it is shown.
  std::function<std::optional<engine::Vec2>()> controllerCentre;

  bool OpenAgeSelect() override;
  bool OpenSpecialAgeSelect() override;
  bool OpenMoreGames() override;
  bool OpenBuildingInfo(int ageIndex) override;
  bool OpenSettings() override;
  bool OpenScreenshotCard(bool isPlaying) override;
  bool OpenTutorial() override;
  bool OpenLeaderboard() override;
  bool OpenDailyBonusIfDue() override;
  void SetControllerVisible(bool isVisible) override;
  void SetControllerImagesVisible(bool isVisible) override;
  // The shown pad's centre on the canvas; none while the pad is hidden or not built.
  std::optional<engine::Vec2> ControllerCentre() const;
};

}  // namespace glyphora
