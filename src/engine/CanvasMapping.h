#pragma once
#include "engine/Math.h"

namespace engine {

// Maps the 750 x 1334 reference canvas (origin at the centre, y up) onto the screen (pixels,
// origin top left): scaled to fit and centred, so the canvas is letter-boxed on screens of
// another shape.
struct CanvasMapping {
  float scale = 1;
  Vec2 screenSize;

  static CanvasMapping ForScreen(Vec2 screenSize);
  Vec2 ToScreen(Vec2 canvasPoint) const {
    return {screenSize.x * 0.5f + canvasPoint.x * scale, screenSize.y * 0.5f - canvasPoint.y * scale};
  }
  // Canvas units of screen beyond the canvas on each side (x left and right, y above and below):
  // 0 on a screen of the canvas's shape.
  Vec2 Margin() const;
  Vec2 ToCanvas(Vec2 screenPoint) const {
    return {(screenPoint.x - screenSize.x * 0.5f) / scale, (screenSize.y * 0.5f - screenPoint.y) / scale};
  }
};

}  // namespace engine
