/*
 * Clamps time to 0 and 1 at the ends and otherwise runs the polynomial that the enum value picks
 * from a function table.
 */
#include "engine/Ease.h"

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;

float Linear(float t) { return t; }
float OutBack(float t) {
  const float u = t - 1.0f;
  return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return -t * (t - 2.0f); }
float InOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t; }

using Curve = float (*)(float);
// Evaluate indexes this with the enum value, so both orders must match.
constexpr Curve kCurves[] = {Linear, OutBack, InQuad, OutQuad, InOutQuad};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return kCurves[static_cast<int>(ease)](t);
}

}  // namespace engine
