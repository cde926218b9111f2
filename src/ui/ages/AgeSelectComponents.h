#pragma once

namespace engine {
class ComponentRegistry;
}

namespace glyphora {

// The age panels and the building collection with its reward panel and item-received notice,
// by their layout names.
void RegisterAgeSelectComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
