#pragma once

namespace engine {
class ComponentRegistry;
}

namespace glyphora {

// The screenshot card's component types by layout name.
void RegisterScreenshotComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
