/*
 * Enters four controller types, the transfer code panel among them, in the component registry.
 * Each is entered under a string equal to its class name, and a layout must spell it the same way.
 */
#include "ui/settings/SettingComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/settings/LanguageSettingUIController.h"
#include "ui/settings/SettingUIController.h"
#include "ui/transfer/TransferCodeUIController.h"
#include "ui/settings/TutorialUIController.h"

namespace glyphora {

void RegisterSettingComponents(engine::ComponentRegistry& registry) {
  registry.Register<SettingUIController>("SettingUIController");
  registry.Register<TransferCodeUIController>("TransferCodeUIController");
  registry.Register<LanguageSettingUIController>("LanguageSettingUIController");
  registry.Register<TutorialUIController>("TutorialUIController");
}

}  // namespace glyphora
