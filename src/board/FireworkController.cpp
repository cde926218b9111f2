/*
 * Starts a routine that waits out kLifeSeconds, then destroys the owner and this component with
 * it.
 */
#include "board/FireworkController.h"

#include "engine/Engine.h"

namespace glyphora {

void FireworkController::OnStarted() { StartRoutine(DestroyAfter(kLifeSeconds)); }

engine::Routine FireworkController::DestroyAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  engine::Engine::Get().Destroy(Owner());
}

}  // namespace glyphora
