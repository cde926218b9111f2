#pragma once
#include <cstdint>
#include <vector>

#include "ui/screenshot/CaptureGeometry.h"

namespace glyphora {

// A captured picture: 24-bit RGB without alpha, rows from the top.
struct CapturedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // The block (measured from the bottom left) of an RGBA screen read row by row from the top.
  // Parts of the block outside the screen are cut off; an empty picture when nothing is left.
  static CapturedPicture FromScreen(const std::vector<std::uint8_t>& rgba, int screenWidth, int screenHeight,
                                    PixelBlock block);
  // The same pixels with an opaque alpha channel, for a texture.
  std::vector<std::uint8_t> ToRgba() const;
};

}  // namespace glyphora
