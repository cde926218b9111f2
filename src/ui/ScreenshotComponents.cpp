/*
 * Registers the single screenshot component, PolaroidUIController, under its own class name.
 */
#include "ui/ScreenshotComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/PolaroidUIController.h"

namespace glyphora {

void RegisterScreenshotComponents(engine::ComponentRegistry& registry) {
  registry.Register<PolaroidUIController>("PolaroidUIController");
}

}  // namespace glyphora
