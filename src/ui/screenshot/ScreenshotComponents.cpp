/*
 * Makes the screenshot card's controller available to layouts by entering it in the component
 * registry.
 */
#include "ui/screenshot/ScreenshotComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/screenshot/PolaroidUIController.h"

namespace glyphora {

void RegisterScreenshotComponents(engine::ComponentRegistry& registry) {
  registry.Register<PolaroidUIController>("PolaroidUIController");
}

}  // namespace glyphora
