/*
 * Cuts a block out of an RGBA screen readback into tightly packed RGB, and widens it again to
 * RGBA.
 */
#include "ui/screenshot/CapturedPicture.h"

#include <algorithm>

namespace glyphora {

CapturedPicture CapturedPicture::FromScreen(const std::vector<std::uint8_t>& rgba, int screenWidth, int screenHeight,
                                            PixelBlock block) {
  CapturedPicture picture;
  // A buffer longer than needed is accepted. The factors are widened before multiplying, so the
  // byte count is not computed in int.
  if (screenWidth <= 0 || screenHeight <= 0 ||
      rgba.size() < static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight) * 4) {
    return picture;
  }
  // Clipping is done while rows still count from the bottom. On a screen 1000 high, a block from
  // 400 to 1144 keeps 400 to 1000, so rows 0 to 599 are copied.
  const int left = std::max(0, block.x);
  const int right = std::min(screenWidth, block.x + block.width);
  const int bottom = std::max(0, block.y);
  const int top = std::min(screenHeight, block.y + block.height);
  if (right <= left || top <= bottom) return picture;
  picture.width = right - left;
  picture.height = top - bottom;
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
  std::size_t out = 0;
  // The block's top edge is `screenHeight - top` rows below the top of the screen.
  for (int row = screenHeight - top; row < screenHeight - bottom; ++row) {
    const std::size_t start = (static_cast<std::size_t>(row) * static_cast<std::size_t>(screenWidth) + left) * 4;
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t in = start + static_cast<std::size_t>(x) * 4;
      picture.rgb[out++] = rgba[in];
      picture.rgb[out++] = rgba[in + 1];
      picture.rgb[out++] = rgba[in + 2];
    }
  }
  return picture;
}

std::vector<std::uint8_t> CapturedPicture::ToRgba() const {
  // Three bytes become four, so the buffer is a third larger.
  std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4);
  for (std::size_t i = 0, o = 0; i + 2 < rgb.size(); i += 3, o += 4) {
    rgba[o] = rgb[i];
    rgba[o + 1] = rgb[i + 1];
    rgba[o + 2] = rgb[i + 2];
    rgba[o + 3] = 255;
  }
  return rgba;
}

}  // namespace glyphora
