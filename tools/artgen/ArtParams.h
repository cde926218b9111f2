#pragma once

#include <string>
#include <vector>

#include "Palette.h"

namespace artgen {

// Everything the pictures are drawn from that is not shape code: palettes per age, the
// interface palette and the picture sizes. Read from assets/art/*.json.
struct ArtParams {
  static constexpr int kAgeCount = 8;

  std::vector<std::string> ageNames;     // "Stone", "Classical", ...
  std::vector<int> ageLevelCounts;       // 9, 11, 13, 15, 19, 21, 16, 18
  std::vector<Color> levelBadgeColors;  // the level chips' colours, level 1 first, cycled
  std::vector<Palette> agePalettes;      // one per age, common colours merged in
  Palette ui;                            // interface colours

  int tileWidth = 374;         // diamond width in pixels (1.87 world units at 200 px per unit)
  int tileHeight = 284;        // diamond height (1.42 world units)
  int tileThickness = 44;      // side of the tile drawn below the diamond
  int buildingWidth = 374;     // one canvas for every building picture
  int buildingHeight = 480;
  double heightScale = 172.0;  // pixels per ground unit of height (keeps cubes cube-like)
  // Highest a building may rise above its tile centre, in pixels (0: no cap). The tile behind
  // stands tileHeight pixels higher, so this keeps the top of a small building behind a tall
  // one in view.
  int maxBuildingRise = 0;
  int backgroundWidth = 750;   // backgrounds are drawn at 1x of the 750 x 1334 canvas
  int backgroundHeight = 1334;

  // Loads palettes.json and sizes.json from `folder`. On failure writes the reason to
  // `error` and returns false.
  static bool Load(const std::string& folder, ArtParams& out, std::string& error);
};

}  // namespace artgen
