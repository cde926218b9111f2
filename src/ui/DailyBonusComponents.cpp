/*
 * Registers the daily bonus, daily reward, Santa and balloon component types under name strings
 * that stay as they are when a class is renamed.
 */
#include "ui/DailyBonusComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/BalloonController.h"
#include "ui/DailyBonusUIController.h"
#include "ui/DailyReward.h"
#include "ui/SantaController.h"

namespace glyphora {

void RegisterDailyBonusComponents(engine::ComponentRegistry& registry) {
  registry.Register<DailyBonusUIController>("DailyBonusUIController");
  registry.Register<DailyReward>("DailyReward");
  registry.Register<SantaController>("SantaController");
  registry.Register<BalloonController>("BalloonController");
}

}  // namespace glyphora
