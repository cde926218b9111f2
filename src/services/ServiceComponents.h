#pragma once

namespace engine {
class ComponentRegistry;
}

namespace glyphora {

// Registers the components of this folder by their layout names: LocalizationManager,
// TextLocalizationController, AudioManager.
void RegisterServiceComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
