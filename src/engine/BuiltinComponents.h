#pragma once

namespace engine {

class ComponentRegistry;

// Registers the engine's own component types under their layout names.
void RegisterBuiltinComponents(ComponentRegistry& registry);

}  // namespace engine
