#pragma once

#include "ArtParams.h"
#include "Canvas.h"

namespace artgen {

// The hot-air balloon, the Santa figure's walk frames and his gift box.
class CharacterPainter {
 public:
  static constexpr int kWalkFrames = 4;

  explicit CharacterPainter(const ArtParams& params) : params_(params) {}

  void Balloon(Canvas& cv) const;
  // Walk frame `frame` (0 … kWalkFrames − 1); `front` shows his face, otherwise his back and
  // sack. Frames face right; the layout mirrors them for walks to the left.
  void Santa(Canvas& cv, bool front, int frame) const;
  void SantaStand(Canvas& cv) const;
  void GiftBox(Canvas& cv) const;

 private:
  Color Ui(const char* name) const { return params_.ui.Get(name); }

  const ArtParams& params_;
};

}  // namespace artgen
