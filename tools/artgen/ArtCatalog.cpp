#include "ArtCatalog.h"

#include <cstdio>

#include "BuildingPainter.h"

namespace artgen {
namespace {

std::string PivotMeta(double x, double y) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "{ \"pivot\": [%.5f, %.5f] }\n", x, y);
  return buf;
}

}  // namespace

ArtCatalog::ArtCatalog(const ArtParams& params) : params_(params) {
  AddTiles();
  AddBuildings();
  AddBackgrounds();
  AddEffects();
  AddUi();
}

void ArtCatalog::AddTiles() {}

void ArtCatalog::AddBuildings() {
  const int w = params_.buildingWidth;
  const int h = params_.buildingHeight;
  const BuildingPainter painter(params_);
  const std::string meta = PivotMeta(0.5, painter.PivotY());
  for (int age = 0; age < ArtParams::kAgeCount; ++age) {
    for (int winter = 0; winter < 2; ++winter) {
      for (int level = 1; level <= params_.ageLevelCounts[age]; ++level) {
        const std::string name = "Sprites/Buildings/Age" + std::to_string(age) + (winter ? "/Winter_" : "/Building_") +
                                 std::to_string(level);
        const ArtParams& p = params_;
        Add({name, w, h, ArtGroup::Buildings,
             [&p, age, level, winter](Canvas& c) { BuildingPainter(p).Paint(c, age, level, winter != 0); }, meta});
      }
    }
  }
  const ArtParams& p = params_;
  Add({"Sprites/Buildings/Locked", w, h, ArtGroup::Buildings, [&p](Canvas& c) { BuildingPainter(p).PaintLocked(c); },
       meta});
}

void ArtCatalog::AddBackgrounds() {}
void ArtCatalog::AddEffects() {}
void ArtCatalog::AddUi() {}

}  // namespace artgen
