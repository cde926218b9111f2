#pragma once

namespace engine {
class ComponentRegistry;
}

namespace glyphora {

// Registers the free-item givers of the play scene under their layout names: the daily bonus
// panel, the countdown widget, the Santa and the hot-air balloon.
void RegisterDailyBonusComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
