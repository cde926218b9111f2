/*
 * Registers four component classes under the names that layouts use for them, so each string has
 * to stay equal to the layout's spelling even if its C++ class is renamed.
 */
#include "ui/hud/HudComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/result/NoMoreMoveUIController.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/dialogs/StartPanelQueue.h"
#include "ui/leaderboard/LeaderboardUIController.h"

namespace glyphora {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
  registry.Register<PlaySceneUIController>("PlaySceneUIController");
  registry.Register<NoMoreMoveUIController>("NoMoreMoveUIController");
  registry.Register<StartPanelQueue>("StartPanelQueue");
  registry.Register<LeaderboardUIController>("LeaderboardUIController");
}

}  // namespace glyphora
