#pragma once

namespace engine {
class ComponentRegistry;
}

namespace glyphora {

// Registers the HUD's components by their layout names: PlaySceneUIController and
// NoMoreMoveUIController.
void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
