#pragma once
#include <chrono>
#include <thread>

namespace platform {

enum class Key { None, Up, Down, Left, Right, Back, Enter, Space };

// One input event in window pixels (origin top left).
struct InputEvent {
  enum class Type { Quit, PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Resized, Paused, Resumed, Exposed, Wheel };
  Type type = Type::Quit;
  float x = 0;
  float y = 0;
  Key key = Key::None;
  int width = 0;
  int height = 0;
  // A wheel's turn in notches, at the pointer (x, y): up (away from the player) and right positive.
  float wheelX = 0;
  float wheelY = 0;
};

// A source of input events: the SDL window, or a queue filled by scripts and tests.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool Poll(InputEvent& event) = 0;
  // Sleeps until an event may be waiting or `seconds` have passed.
  virtual void WaitForInput(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
};

}  // namespace platform
