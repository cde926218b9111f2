#include "data/CloudSaveDriver.h"

#include "data/CloudSaveExchange.h"
#include "engine/Engine.h"
#include "platform/HttpClient.h"

namespace glyphora {

void CloudSaveDriver::OnUpdate(float) {
  // Real time since the last update, so that time limits also count the time the frame loop
  // slept while nothing moved.
  const engine::Time& time = engine::Engine::Get().GetTime();
  const double now = time.RealTime();
  const float elapsed = _lastUpdate < 0 ? time.UnscaledDeltaTime() : static_cast<float>(now - _lastUpdate);
  _lastUpdate = now;
  if (_http != nullptr) _http->Update();
  if (_exchange != nullptr) _exchange->Update(elapsed);
}

}  // namespace glyphora
