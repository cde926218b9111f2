/*
 * Computes pixel blocks for screen captures from the display size alone, with no state. Both
 * methods take the full width, derive the bottom edge from the height and aspect and the block's
 * height from the width, and cut each product to whole pixels before adding.
 */
#include "ui/CaptureGeometry.h"

#include <algorithm>

namespace glyphora {
namespace {

// Single-precision products, cut toward zero, as the phone build computes them: 1.144 × 1000
// must give 1144, which the nearest double of 1.144 would cut to 1143.
int Trunc(float value) { return static_cast<int>(value); }

constexpr float kCardHeightFactor = 1.144f;
constexpr float kCardBottomFactor = 0.13793103f;
constexpr float kCardTallAspect = 0.5622189f;
constexpr float kCardTallShift = 1600.0f;

constexpr float kShareTallAspect = 0.46205357f;
constexpr float kShareShortShift = -0.00051510334f;

struct ShareFactors {
  float base;
  float height;
};

ShareFactors FactorsOf(CaptureGeometry::ShareTarget target) {
  return target == CaptureGeometry::ShareTarget::Instagram ? ShareFactors{0.15625f, 1.3285024f}
                                                           : ShareFactors{0.15066965f, 1.231884f};
}

}  // namespace

PixelBlock CaptureGeometry::CardRect(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float aspect = height > 0 ? w / h : 0.0f;
  int y0 = Trunc(kCardBottomFactor * h);
  // At 1080 x 2400 the aspect is 0.45, so 331 rises by 179 to 510; at 1080 x 1920 (0.5625) the
  // edge stays at 264.
  if (aspect < kCardTallAspect) y0 += Trunc((kCardTallAspect - aspect) * kCardTallShift);
  return {0, y0, width, Trunc(kCardHeightFactor * w)};
}

PixelBlock CaptureGeometry::ShareRect(int width, int height, ShareTarget target) {
  const ShareFactors f = FactorsOf(target);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float aspect = height > 0 ? w / h : 0.0f;
  int bottom = 0;
  if (aspect > kShareTallAspect) {
    bottom = Trunc(f.base * h) + Trunc((aspect - kShareTallAspect) * h * 0.5f);
  } else {
    bottom = std::max(0, Trunc(f.base * h) - Trunc(h * kShareShortShift * 0.3f));
  }
  int blockHeight = Trunc(f.height * w);
  // At 1000 x 1000 a System block starts at 418 and would be 1231 high, so it is cut to 582. On a
  // very wide screen the bottom can lie past the top edge, and the negative rest becomes 0 below.
  if (bottom + blockHeight > height) blockHeight = height - bottom;
  return {0, bottom, width, std::max(0, blockHeight)};
}

}  // namespace glyphora
