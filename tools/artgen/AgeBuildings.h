#pragma once

#include "BuildingKit.h"

namespace artgen {

// One drawing routine per age: draws the building of `level` (1 … the age's level count; the
// last level is the wonder) centred on the tile, back to front. The caller has already set the
// level's overall scale, the shadow and, for the wonder, the halo.
void DrawStoneAge(const BuildingKit& kit, int level);
void DrawClassicalAge(const BuildingKit& kit, int level);
void DrawMedievalAge(const BuildingKit& kit, int level);
void DrawIndustrialAge(const BuildingKit& kit, int level);
void DrawGlobalAge(const BuildingKit& kit, int level);
void DrawSpaceAge(const BuildingKit& kit, int level);
void DrawEgyptAge(const BuildingKit& kit, int level);
void DrawChinaAge(const BuildingKit& kit, int level);

}  // namespace artgen
