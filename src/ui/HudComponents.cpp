#include "ui/HudComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/NoMoreMoveUIController.h"
#include "ui/PlaySceneUIController.h"

namespace glyphora {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
  registry.Register<PlaySceneUIController>("PlaySceneUIController");
  registry.Register<NoMoreMoveUIController>("NoMoreMoveUIController");
}

}  // namespace glyphora
