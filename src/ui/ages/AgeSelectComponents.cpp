/*
 * Registers the components behind the age tab in one step: both age popups, the building info and
 * reward panels, the item panel and the more-games panel.
 */
#include "ui/ages/AgeSelectComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/ages/AgeSelectPopupUIController.h"
#include "ui/collection/BuildingInfoUIController.h"
#include "ui/collection/BuildingRewardUIController.h"
#include "ui/gifts/GetItemUIController.h"
#include "ui/ages/SpecialAgePopupUIController.h"
#include "ui/moregames/MoreGamesUIController.h"

namespace glyphora {

void RegisterAgeSelectComponents(engine::ComponentRegistry& registry) {
  // Each string repeats its class name by hand; a layout finds the type only while its spelling
  // agrees with the one here.
  registry.Register<AgeSelectPopupUIController>("AgeSelectPopupUIController");
  registry.Register<SpecialAgePopupUIController>("SpecialAgePopupUIController");
  registry.Register<BuildingInfoUIController>("BuildingInfoUIController");
  registry.Register<BuildingRewardUIController>("BuildingRewardUIController");
  registry.Register<GetItemUIController>("GetItemUIController");
  registry.Register<MoreGamesUIController>("MoreGamesUIController");
}

}  // namespace glyphora
