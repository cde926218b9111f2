#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Receives pointer down, up and drag events on its interface element (positions in screen
// pixels). Drags go to the element that got the pointer down, wherever the pointer moves.
class PointerHandler final : public ComponentOf<PointerHandler> {
 public:
  std::function<void(Vec2)> onDown;
  std::function<void(Vec2)> onUp;
  std::function<void(Vec2)> onDrag;
};

}  // namespace engine
