/*
 * Draws each number from the one shared engine, so results depend on the seed and the order of
 * calls.
 */
#include "platform/RandomSource.h"

namespace platform {

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes its upper bound, hence the - 1; Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(_engine);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
  return dist(_engine);
}

float RandomSource::Value() {
  std::uniform_real_distribution<float> dist(0.0f, 1.0f);
  const float v = dist(_engine);
  // Rounding in float can produce exactly 1, which is folded to 0.
  return v < 1.0f ? v : 0.0f;
}

}  // namespace platform
