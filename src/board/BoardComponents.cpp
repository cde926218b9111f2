/*
 * Fills the component registry with the eight board component classes, each stored under a text
 * name, so that a component can be asked for by name without the asking code including its class.
 */
#include "board/BoardComponents.h"

#include "board/BuildingController.h"
#include "board/EffectManager.h"
#include "board/FireworkController.h"
#include "board/MergePointsPopup.h"
#include "board/PlayBoardController.h"
#include "board/SpriteChangeController.h"
#include "board/SpriteRendererChangeController.h"
#include "board/TileController.h"
#include "engine/ComponentRegistry.h"

namespace glyphora {

// The names are plain string literals, so renaming a class leaves its registered name as it was;
// changing a literal changes the name that lookups must use.
void RegisterBoardComponents(engine::ComponentRegistry& registry) {
  registry.Register<PlayBoardController>("PlayBoardController");
  registry.Register<TileController>("TileController");
  registry.Register<BuildingController>("BuildingController");
  registry.Register<EffectManager>("EffectManager");
  registry.Register<SpriteRendererChangeController>("SpriteRendererChangeController");
  registry.Register<SpriteChangeController>("SpriteChangeController");
  registry.Register<FireworkController>("FireworkController");
  registry.Register<MergePointsPopup>("MergePointsPopup");
}

}  // namespace glyphora
