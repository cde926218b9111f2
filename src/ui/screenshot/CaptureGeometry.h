#pragma once
#include "engine/Math.h"

namespace glyphora {

// A block of screen pixels measured from the bottom-left corner.
struct PixelBlock {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelBlock&) const = default;
};

// Where the screenshot card and its share capture read the screen of a W x H display.
class CaptureGeometry {
 public:
  enum class ShareTarget { System, Instagram };

  // The card's photo on a screen of the layout's shape: the full width, 1.144 W high, starting a
  // little above the bottom (further up on tall screens). It may reach past the top of a wide
  // screen; the caller clips it.
  static PixelBlock CardRect(int width, int height);
  // The game column: the pixels of a W x H screen the 750 x 1334 layout is drawn in (all of a
  // screen of the layout's shape; the middle of a wider or taller one, beside the bars).
  static PixelBlock ColumnRect(int width, int height);
  // The card's photo read from the game column, so a screen of another shape adds no bars.
  static PixelBlock CardRectInColumn(int width, int height);
  // The pixels a layout rectangle (centre and size in canvas units) covers on the screen: the
  // shared picture is exactly the card's frame, whatever the screen's shape.
  static PixelBlock CanvasRectOnScreen(int width, int height, engine::Vec2 centre, engine::Vec2 size);
};

}  // namespace glyphora
