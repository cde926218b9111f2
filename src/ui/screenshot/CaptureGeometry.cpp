/*
 * Turns a display size into pixel blocks counted from the bottom-left corner. CardRect applies the
 * card's proportions to any size, while ColumnRect finds the part of the display the canvas fills.
 * CardRectInColumn feeds the second into the first and shifts the result back to screen
 * coordinates.
 */
#include "ui/screenshot/CaptureGeometry.h"

#include <cmath>

#include "engine/CanvasMapping.h"
#include "engine/components/Canvas.h"

namespace glyphora {
namespace {

// Single-precision products, cut toward zero, as the phone build computes them: 1.144 × 1000
// must give 1144, which the nearest double of 1.144 would cut to 1143.
int Trunc(float value) { return static_cast<int>(value); }

constexpr float kCardHeightFactor = 1.144f;
constexpr float kCardBottomFactor = 0.13793103f;
constexpr float kCardTallAspect = 0.5622189f;
constexpr float kCardTallShift = 1600.0f;

}  // namespace

PixelBlock CaptureGeometry::CardRect(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float aspect = height > 0 ? w / h : 0.0f;
  int y0 = Trunc(kCardBottomFactor * h);
  // The two terms are cut separately, not as a sum. At 1000 x 2000 the aspect is 0.5, so y0 is 275
  // (from 275.86) plus 99 (from 99.55), which gives 374.
  if (aspect < kCardTallAspect) y0 += Trunc((kCardTallAspect - aspect) * kCardTallShift);
  return {0, y0, width, Trunc(kCardHeightFactor * w)};
}

PixelBlock CaptureGeometry::ColumnRect(int width, int height) {
  return CanvasRectOnScreen(width, height, {0, 0}, {engine::Canvas::kWidth, engine::Canvas::kHeight});
}

PixelBlock CaptureGeometry::CardRectInColumn(int width, int height) {
  const PixelBlock column = ColumnRect(width, height);
  PixelBlock card = CardRect(column.width, column.height);
  card.x += column.x;
  card.y += column.y;
  return card;
}

PixelBlock CaptureGeometry::CanvasRectOnScreen(int width, int height, engine::Vec2 centre, engine::Vec2 size) {
  const engine::Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const engine::CanvasMapping mapping = engine::CanvasMapping::ForScreen(screen);
  const engine::Vec2 topLeft = mapping.ToScreen({centre.x - size.x * 0.5f, centre.y + size.y * 0.5f});
  const engine::Vec2 bottomRight = mapping.ToScreen({centre.x + size.x * 0.5f, centre.y - size.y * 0.5f});
  // Edges are rounded first and the size is their difference, so rectangles that share a canvas
  // edge also share the pixel edge.
  const int left = static_cast<int>(std::lround(topLeft.x));
  const int right = static_cast<int>(std::lround(bottomRight.x));
  const int top = static_cast<int>(std::lround(topLeft.y));
  const int bottom = static_cast<int>(std::lround(bottomRight.y));
  // Screen rows count from the top; blocks from the bottom.
  return {left, height - bottom, right - left, bottom - top};
}

}  // namespace glyphora
