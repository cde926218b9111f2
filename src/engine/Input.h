#pragma once
#include <array>

#include "engine/Math.h"
#include "platform/InputEvent.h"

namespace engine {

// Per-frame input state: pointer position (screen pixels, origin top left), pointer button
// transitions and keys pressed this frame.
class Input {
 public:
  Vec2 PointerPosition() const { return _pointer; }
  bool IsPointerHeld() const { return _held; }
  bool PointerWentDown() const { return _wentDown; }
  bool PointerWentUp() const { return _wentUp; }
  bool GetKeyDown(platform::Key key) const { return _keysDown[static_cast<int>(key)]; }
  bool GetKey(platform::Key key) const { return _keysHeld[static_cast<int>(key)]; }

  void BeginFrame();
  void Apply(const platform::InputEvent& event);

 private:
  static constexpr int kKeyCount = 8;
  Vec2 _pointer;
  bool _held = false;
  bool _wentDown = false;
  bool _wentUp = false;
  std::array<bool, kKeyCount> _keysDown{};
  std::array<bool, kKeyCount> _keysHeld{};
};

}  // namespace engine
