#pragma once
#include "engine/Component.h"

namespace glyphora {

// Turns an ending signal (noted by platform::TerminationSignals) into the engine's quit request
// on the next frame, so the frame loop or the scenario script stops and the program ends through
// its end path. It sits on a scene object that survives scene loads.
class TerminationWatcher final : public engine::ComponentOf<TerminationWatcher> {
 public:
  void OnUpdate(float deltaTime) override;
};

}  // namespace glyphora
