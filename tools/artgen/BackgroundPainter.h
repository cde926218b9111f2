#pragma once

#include "ArtParams.h"
#include "Canvas.h"

namespace artgen {

// Portrait backdrops behind the board, one per age, and the winter overlay. They are drawn at
// 1x of the 750 x 1334 canvas (the interface image stretches them to the canvas), and made of
// gradients and a few large shapes so they compress well.
class BackgroundPainter {
 public:
  explicit BackgroundPainter(const ArtParams& params) : params_(params) {}

  void Paint(Canvas& canvas, int age) const;
  // Transparent overlay: frost in the upper corners, snow drifts along the bottom, flakes.
  void PaintWinter(Canvas& canvas) const;

 private:
  void Hills(const Canvas& cv, double baseY, double amplitude, double wavelength, double phase, const Color& c) const;
  void Skyline(const Canvas& cv, int age, double baseY, const Color& c) const;

  const ArtParams& params_;
};

}  // namespace artgen
