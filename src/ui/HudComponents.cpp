/*
 * Registers the play scene's HUD controller, the no-more-moves panel, the start panel queue and
 * the leaderboard, each under a name equal to its class name.
 */
#include "ui/HudComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/NoMoreMoveUIController.h"
#include "ui/PlaySceneUIController.h"
#include "ui/StartPanelQueue.h"
#include "ui/leaderboard/LeaderboardUIController.h"

namespace glyphora {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
  registry.Register<PlaySceneUIController>("PlaySceneUIController");
  registry.Register<NoMoreMoveUIController>("NoMoreMoveUIController");
  registry.Register<StartPanelQueue>("StartPanelQueue");
  registry.Register<LeaderboardUIController>("LeaderboardUIController");
}

}  // namespace glyphora
