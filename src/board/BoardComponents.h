#pragma once

namespace engine {
class ComponentRegistry;
}

namespace glyphora {

// Registers the board's component types under their layout names.
void RegisterBoardComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
