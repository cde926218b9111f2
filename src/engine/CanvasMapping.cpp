/*
 * Fits the canvas to a screen and measures the space left over.
 */
#include "engine/CanvasMapping.h"

#include <algorithm>

#include "engine/components/Canvas.h"

namespace engine {

CanvasMapping CanvasMapping::ForScreen(Vec2 screenSize) {
  CanvasMapping mapping;
  mapping.screenSize = screenSize;
  mapping.scale = std::min(screenSize.x / Canvas::kWidth, screenSize.y / Canvas::kHeight);
  // Keeps the divisions by scale finite for an empty screen.
  if (mapping.scale <= 0) mapping.scale = 1;
  return mapping;
}

// At 750 x 1624 the scale is 1 and the margin (0, 145).
Vec2 CanvasMapping::Margin() const {
  return {std::max(0.0f, (screenSize.x / scale - Canvas::kWidth) * 0.5f),
          std::max(0.0f, (screenSize.y / scale - Canvas::kHeight) * 0.5f)};
}

}  // namespace engine
