#include "app/GameComponents.h"

#include <ostream>

#include "app/LabelCounter.h"
#include "board/BoardComponents.h"
#include "engine/Engine.h"
#include "services/FallbackFonts.h"
#include "services/ServiceComponents.h"
#include "session/Autoplay.h"
#include "session/ControllerManager.h"
#include "session/SessionComponents.h"
#include "ui/AgeSelectComponents.h"
#include "ui/DailyBonusComponents.h"
#include "ui/DialogComponents.h"
#include "ui/SettingComponents.h"
#include "ui/HudComponents.h"

namespace glyphora {

void RegisterGameComponents(engine::Engine& engine) {
  engine::ComponentRegistry& registry = engine.Registry();
  registry.Register<LabelCounter>("LabelCounter");
  RegisterServiceComponents(registry);
  RegisterBoardComponents(registry);
  RegisterDialogComponents(registry);
  RegisterAgeSelectComponents(registry);
  RegisterDailyBonusComponents(registry);
  RegisterHudComponents(registry);
  RegisterSessionComponents(registry);
  RegisterControllerComponents(registry);
  RegisterSettingComponents(registry);
  ConfigureFallbackFonts(engine);
}

int RunGameAutoplay(engine::Engine& engine, int games, std::ostream& out) { return RunAutoplay(engine, games, out); }

std::string GameEventsJson(engine::Engine& engine) {
  (void)engine;
  return "[]";
}

}  // namespace glyphora
