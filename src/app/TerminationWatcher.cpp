/*
 * Polls for an ending signal each frame; once a quit is requested it returns early, so the signal
 * is logged and passed on once.
 */
#include "app/TerminationWatcher.h"

#include <string>

#include "engine/Engine.h"
#include "platform/Log.h"
#include "platform/TerminationSignals.h"

namespace glyphora {

void TerminationWatcher::OnUpdate(float) {
  engine::Engine& engine = engine::Engine::Get();
  if (!platform::TerminationSignals::Received() || engine.QuitRequested()) return;
  platform::LogInfo("signal " + std::to_string(platform::TerminationSignals::LastSignal()) + ": the game ends");
  engine.RequestQuit();
}

}  // namespace glyphora
