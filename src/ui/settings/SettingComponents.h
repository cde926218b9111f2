#pragma once

namespace engine {
class ComponentRegistry;
}

namespace glyphora {

// Registers the settings panel, the language chooser and the tutorial page by layout name.
void RegisterSettingComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
