#pragma once

namespace glyphora {

// A block of screen pixels measured from the bottom-left corner.
struct PixelBlock {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelBlock&) const = default;
};

// Where the screenshot card and its two share captures read the screen of a W x H display. The
// constants frame the card's photo around the board and the share pictures around the card on
// phone screens of every aspect.
class CaptureGeometry {
 public:
  enum class ShareTarget { System, Instagram };

  // The card's photo: the full width, 1.144 W high, starting a little above the bottom (further
  // up on tall screens). It may reach past the top of a wide screen; the caller clips it.
  static PixelBlock CardRect(int width, int height);
  // The shared picture of the card on screen, cut at the top of the screen.
  static PixelBlock ShareRect(int width, int height, ShareTarget target);
};

}  // namespace glyphora
