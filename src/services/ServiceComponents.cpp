/*
 * Binds each name string to a component class, so a class can be renamed freely while its string
 * must stay as layouts spell it.
 */
#include "services/ServiceComponents.h"

#include "engine/ComponentRegistry.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "services/TextLocalizationController.h"

namespace glyphora {

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
  registry.Register<LocalizationManager>("LocalizationManager");
  registry.Register<TextLocalizationController>("TextLocalizationController");
  registry.Register<AudioManager>("AudioManager");
}

}  // namespace glyphora
