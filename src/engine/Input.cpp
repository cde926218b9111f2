/*
 * Turns platform input events into flags that last one frame and states that last until the
 * matching release. BeginFrame has to run before a frame's events are applied, since it clears the
 * one-frame flags.
 */
#include "engine/Input.h"

namespace engine {

void Input::BeginFrame() {
  _wentDown = false;
  _wentUp = false;
  _keysDown.fill(false);
}

void Input::Apply(const platform::InputEvent& event) {
  using Type = platform::InputEvent::Type;
  switch (event.type) {
    case Type::PointerDown:
      _pointer = {event.x, event.y};
      _held = true;
      // A press and release in the same frame leave _held false but both transition flags set.
      _wentDown = true;
      break;
    case Type::PointerUp:
      _pointer = {event.x, event.y};
      _held = false;
      _wentUp = true;
      break;
    case Type::PointerMove: _pointer = {event.x, event.y}; break;
    case Type::KeyDown:
      _keysDown[static_cast<int>(event.key)] = true;
      _keysHeld[static_cast<int>(event.key)] = true;
      break;
    case Type::KeyUp: _keysHeld[static_cast<int>(event.key)] = false; break;
    default: break;
  }
}

}  // namespace engine
