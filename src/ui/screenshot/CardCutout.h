#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/RenderBackend.h"
#include "ui/screenshot/CapturedPicture.h"

namespace engine {
struct Picture;
}

namespace glyphora {

// The card's outline cut out of the screen. A frame with rounded corners, a soft edge and a
// shadow leaves the screen behind it showing around its outline; the shared picture keeps the
// screen only where the card covers it and takes the frame picture's own pixels, over
// transparency, everywhere outside its outline. Inside the outline (the photo window, the
// label) the screen shows the card as it is.
class CardCutout {
 public:
  // `art`: the frame picture drawn over transparency at its own size (RGBA with the colour
  // multiplied by alpha, rows from the top); `border`: its nine-slice borders in picture pixels
  // (left, bottom, right, top), all 0 when it is stretched whole.
  CardCutout(std::vector<std::uint8_t> art, int width, int height, std::array<float, 4> border);

  // The frame picture as the renderer draws it, tinted; an empty cutout when it cannot be read.
  static CardCutout Read(platform::RenderBackend& renderer, const engine::Picture& picture,
                         platform::TextureId texture, platform::Rgba tint);

  bool IsEmpty() const { return _width <= 0 || _height <= 0; }
  // The card as straight-alpha RGBA, rows from the top: `screen` is the frame's block of the
  // screen, where the frame was drawn `scale` screen pixels to a picture pixel (its borders at
  // that size, the middle stretched to fill the block).
  std::vector<std::uint8_t> Cut(const CapturedPicture& screen, float scale) const;

 private:
  // One axis of the nine-slice: where each screen pixel falls in the picture.
  struct Axis {
    float screen[4];
    float art[4];
    // The picture pixels [first, last) a screen pixel covers.
    void Cover(int pixel, int& first, int& last) const;
    float ToArt(float screenPosition) const;
  };
  static Axis MakeAxis(int screenLength, float artLength, float startBorder, float endBorder, float scale);
  // Marks the picture's pixels that the frame does not cover fully and that reach the edge of
  // the picture through such pixels: the outside of its outline.
  void MarkOutside();
  bool IsOutside(int x, int y) const { return _outside[static_cast<std::size_t>(y) * _width + x] != 0; }

  std::vector<std::uint8_t> _art;
  int _width = 0;
  int _height = 0;
  std::array<float, 4> _border{};
  std::vector<std::uint8_t> _outside;
};

}  // namespace glyphora
