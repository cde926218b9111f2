#pragma once

#include "ArtParams.h"
#include "Canvas.h"

namespace artgen {

// Draws the building pictures: every level of every age, normal and winter, plus the
// placeholder of unreached levels. All share one canvas (ArtParams::buildingWidth x
// buildingHeight) whose footprint centre lies `FootprintY()` pixels above the bottom edge.
class BuildingPainter {
 public:
  explicit BuildingPainter(const ArtParams& params) : params_(params) {}

  void Paint(Canvas& canvas, int age, int level, bool winter) const;
  void PaintLocked(Canvas& canvas) const;
  // Height of the footprint centre above the picture's bottom edge, in pixels.
  double FootprintY() const { return params_.tileHeight / 2.0; }
  // The picture's pivot (0…1, y up) that puts the footprint centre on the tile centre.
  double PivotY() const { return FootprintY() / params_.buildingHeight; }

 private:
  void PaintWithHeightScale(Canvas& canvas, int age, int level, bool winter, double heightScale) const;

  const ArtParams& params_;
};

}  // namespace artgen
