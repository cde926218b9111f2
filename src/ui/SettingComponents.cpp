/*
 * Registers the settings, transfer-code, language and tutorial panels in one call; the caller
 * passes the registry, and nothing is kept here between calls.
 */
#include "ui/SettingComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/LanguageSettingUIController.h"
#include "ui/SettingUIController.h"
#include "ui/transfer/TransferCodeUIController.h"
#include "ui/TutorialUIController.h"

namespace glyphora {

void RegisterSettingComponents(engine::ComponentRegistry& registry) {
  registry.Register<SettingUIController>("SettingUIController");
  registry.Register<TransferCodeUIController>("TransferCodeUIController");
  registry.Register<LanguageSettingUIController>("LanguageSettingUIController");
  registry.Register<TutorialUIController>("TutorialUIController");
}

}  // namespace glyphora
