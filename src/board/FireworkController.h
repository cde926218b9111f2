#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace glyphora {

// Removes its firework object a fixed time after the object starts.
class FireworkController final : public engine::ComponentOf<FireworkController> {
 public:
  static constexpr float kLifeSeconds = 7.0f;

  void OnStarted() override;

 private:
  engine::Routine DestroyAfter(float seconds);
};

}  // namespace glyphora
