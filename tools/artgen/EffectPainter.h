#pragma once

#include <string>

#include "Canvas.h"

namespace artgen {

// Particle textures. Most are white so a particle's colour tints them.
class EffectPainter {
 public:
  void SoftGlow(Canvas& cv) const;
  void Spark(Canvas& cv) const;
  void Star(Canvas& cv) const;
  void Snowflake(Canvas& cv) const;
  void Confetti(Canvas& cv) const;
  void Flash(Canvas& cv) const;
  void BlackHoleSwirl(Canvas& cv) const;
  void PyramidGlow(Canvas& cv) const;
  void RewardStar(Canvas& cv) const;
  void Ring(Canvas& cv) const;
  void Smoke(Canvas& cv) const;
};

}  // namespace artgen
