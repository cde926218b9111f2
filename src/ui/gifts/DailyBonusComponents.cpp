/*
 * Pairs four component classes with the strings that layouts name them by; the strings are
 * independent of the class names, so renaming a class does not change its layout name.
 */
#include "ui/gifts/DailyBonusComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/gifts/BalloonController.h"
#include "ui/gifts/DailyBonusUIController.h"
#include "ui/gifts/DailyReward.h"
#include "ui/gifts/SantaController.h"

namespace glyphora {

void RegisterDailyBonusComponents(engine::ComponentRegistry& registry) {
  registry.Register<DailyBonusUIController>("DailyBonusUIController");
  registry.Register<DailyReward>("DailyReward");
  registry.Register<SantaController>("SantaController");
  registry.Register<BalloonController>("BalloonController");
}

}  // namespace glyphora
