/*
 * Copies a backend's current pixels into memory so tests can look up single colours or find the
 * area that was drawn on. Pixels are rows of four bytes, red first.
 */
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/RenderBackend.h"

// Pixels read back from a render backend, with lookups for tests.
struct RenderTestImage {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;

  static RenderTestImage Read(platform::RenderBackend& backend) {
    RenderTestImage image;
    // A failed read leaves an empty image of size 0, not partly filled fields.
    if (!backend.ReadPixels(image.rgba, image.width, image.height)) image = {};
    return image;
  }

  std::array<int, 4> At(int x, int y) const {
    // In an image 8 wide, pixel (7, 3) starts at (3 * 8 + 7) * 4 = 124. Coordinates are not
    // checked and must lie inside the image.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }

  // The smallest box holding every pixel whose colour differs from `background`.
  struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
  };
  // All four bounds are inclusive; a negative right or bottom means the last column or row.
  Box InkBox(std::array<int, 4> background, int left = 0, int top = 0, int right = -1, int bottom = -1) const {
    if (right < 0) right = width - 1;
    if (bottom < 0) bottom = height - 1;
    // Starts inside out so the first differing pixel sets every side. If none differs the box
    // stays Empty, and its Width is then meaningless: -8 for an image 8 wide.
    Box box{width, height, -1, -1};
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (At(x, y) == background) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
};
