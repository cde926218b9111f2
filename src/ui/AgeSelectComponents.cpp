/*
 * Registers the age panels, the building info and reward panels, the item panel and the more-games
 * panel with the engine's component registry in one call.
 */
#include "ui/AgeSelectComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/AgeSelectPopupUIController.h"
#include "ui/BuildingInfoUIController.h"
#include "ui/BuildingRewardUIController.h"
#include "ui/GetItemUIController.h"
#include "ui/SpecialAgePopupUIController.h"
#include "ui/moregames/MoreGamesUIController.h"

namespace glyphora {

void RegisterAgeSelectComponents(engine::ComponentRegistry& registry) {
  // The name is a separate string, so renaming a class does not rename its entry.
  registry.Register<AgeSelectPopupUIController>("AgeSelectPopupUIController");
  registry.Register<SpecialAgePopupUIController>("SpecialAgePopupUIController");
  registry.Register<BuildingInfoUIController>("BuildingInfoUIController");
  registry.Register<BuildingRewardUIController>("BuildingRewardUIController");
  registry.Register<GetItemUIController>("GetItemUIController");
  registry.Register<MoreGamesUIController>("MoreGamesUIController");
}

}  // namespace glyphora
