#include "app/GameComponents.h"

#include <ostream>

#include "app/LabelCounter.h"
#include "engine/Engine.h"

namespace glyphora {

void RegisterGameComponents(engine::Engine& engine) {
  engine.Registry().Register<LabelCounter>("LabelCounter");
}

int RunGameAutoplay(engine::Engine& engine, int games, std::ostream& out) {
  (void)engine;
  out << "autoplay is not available in this build (" << games << " games asked)\n";
  return 1;
}

std::string GameEventsJson(engine::Engine& engine) {
  (void)engine;
  return "[]";
}

}  // namespace glyphora
