#pragma once

#include "ArtParams.h"
#include "Canvas.h"

namespace artgen {

// The five tile looks: 0 grass, 1 paving, 2 metal deck, 3 sand, 4 garden paving. Each picture
// is the diamond (tileWidth x tileHeight) with the tile's sides below it (tileThickness).
class TilePainter {
 public:
  static constexpr int kLookCount = 5;

  explicit TilePainter(const ArtParams& params) : params_(params) {}

  void Paint(Canvas& canvas, int look) const;
  int Width() const { return params_.tileWidth; }
  int Height() const { return params_.tileHeight + params_.tileThickness; }
  // Pivot (y up) at the diamond's centre.
  double PivotY() const {
    return (params_.tileThickness + params_.tileHeight / 2.0) / (params_.tileHeight + params_.tileThickness);
  }

 private:
  const ArtParams& params_;
};

}  // namespace artgen
