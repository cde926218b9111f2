/*
 * Draws one building of this age for a level number, from single columns and villas up to the
 * grand temple. DrawClassicalAge chooses the design and fixes its sizes; Temple and Villa assemble
 * the shapes used by several levels. Everything is painted over what is already there, so distant
 * parts, at high x and y, generally come before near ones. Nothing is kept between calls except
 * what has been painted.
 */
#include <cmath>

#include "AgeBuildings.h"

namespace artgen {
namespace {

// A columned temple on steps with a pedimented roof whose gable faces the right-front.
void Temple(const BuildingKit& k, double x0, double y0, double x1, double y1, int steps, int colsX, int colsY,
            double colH, const Color& roof) {
  // The order gives the depth: the two far colonnades, the inner building, the two near
  // colonnades, then beam, panel and roof on top. Moving the inner box to the end would hide the
  // front columns.
  const IsoPainter& p = k.Iso();
  const Color m = k.C("marble");
  const double z = k.Steps(x0, y0, x1, y1, 0, steps, 0.05, 0.03, k.C("marbleShade"), m);
  // Every step narrows the base by 0.03 on each side, and the columns stand another 0.04 in from
  // the edge. With three steps the inset is 0.13. The inner box takes 0.08 more from each side, so
  // the footprint has to be wider than twice that sum.
  const double in = steps * 0.03 + 0.04;
  const double a0 = x0 + in, a1 = x1 - in, b0 = y0 + in, b1 = y1 - in;
  const double r = 0.028;
  k.Columns(a0, b1, a1, b1, colsX, r, z, z + colH, m);
  k.Columns(a1, b0, a1, b1, colsY, r, z, z + colH, m);
  p.Box(a0 + 0.08, b0 + 0.08, a1 - 0.08, b1 - 0.08, z, z + colH, k.C("plaster"), k.C("plaster"));
  k.Columns(a0, b0, a0, b1, colsY, r, z, z + colH, m);
  k.Columns(a0, b0, a1, b0, colsX, r, z, z + colH, m);
  p.Box(a0 - 0.02, b0 - 0.02, a1 + 0.02, b1 + 0.02, z + colH, z + colH + 0.07, m, m);
  // The coloured band lies on the beam's y-side face, within its height of 0.07, leaving 0.015
  // below and 0.02 above.
  p.Panel(false, b0 - 0.02, a0, a1, z + colH + 0.015, z + colH + 0.05, k.C("accent"), false);
  p.GableRoof(a0 - 0.02, b0 - 0.02, a1 + 0.02, b1 + 0.02, z + colH + 0.07, 0.16, false, roof, m, 0.02);
}

void Villa(const BuildingKit& k, double x0, double y0, double x1, double y1, double h) {
  const IsoPainter& p = k.Iso();
  p.Walls(x0, y0, x1, y1, 0, h, k.C("plaster"));
  p.WindowRows(x0, y0, x1, y1, h * 0.35, h * 0.85, 2, 1, k.C("woodDark"), 0.4);
  // The door is 0.08 wide whatever the villa's size, centred on the low-y face, and painted over
  // the windows.
  p.Panel(false, y0, (x0 + x1) / 2 - 0.04, (x0 + x1) / 2 + 0.04, 0, h * 0.6, k.C("wood"));
  p.HipRoof(x0, y0, x1, y1, h, 0.16, k.C("roofTile"), 0.04);
}

}  // namespace

void DrawClassicalAge(const BuildingKit& k, int level) {
  const IsoPainter& p = k.Iso();
  const Color m = k.C("marble");
  switch (level) {
    case 1:
      p.Box(-0.12, -0.12, 0.12, 0.12, 0, 0.08, k.C("marbleShade"), m);
      k.Columns(0, 0, 0, 0, 1, 0.05, 0.08, 0.7, m);
      // The darker top colour makes the closed cylinder read as an open jar.
      p.Cylinder(-0.2, -0.18, 0.06, 0, 0.14, k.C("terracotta"), k.C("terracotta").Shade(0.6));
      break;
    case 2:
      Villa(k, -0.22, -0.2, 0.22, 0.2, 0.32);
      break;
    case 3:
      // The villa at higher x and y is the farther one, so it goes first and the taller one
      // overlaps it.
      Villa(k, 0.0, 0.02, 0.34, 0.34, 0.34);
      Villa(k, -0.32, -0.3, 0.1, 0.06, 0.4);
      break;
    case 4: {
      // Water is only the top colour of the basin and of the upper bowl; neither is hollow.
      p.Cylinder(0, 0, 0.34, 0, 0.1, k.C("marbleShade"), k.C("water"));
      p.Cylinder(0, 0, 0.08, 0.1, 0.42, m, m);
      p.Cylinder(0, 0, 0.16, 0.42, 0.48, m, k.C("water"));
      p.Ball(0, 0, 0.62, 0.06, k.C("water").Lighten(0.3));
      p.Cylinder(0, 0, 0.03, 0.48, 0.58, k.C("bronze"), k.C("bronze"));
      break;
    }
    case 5:
      Temple(k, -0.22, -0.22, 0.22, 0.22, 1, 2, 2, 0.42, k.C("terracotta"));
      break;
    case 6:
      Villa(k, -0.05, -0.05, 0.36, 0.36, 0.4);
      k.Columns(-0.3, -0.35, 0.3, -0.35, 4, 0.025, 0, 0.34, m);
      p.Box(-0.33, -0.38, 0.33, -0.32, 0.34, 0.39, m, m);
      p.Tree(-0.32, 0.22, 0.16, k.C("olive"), k.C("woodDark"));
      break;
    case 7: {
      const Color s = k.C("plaster");
      p.Box(-0.42, -0.1, 0.42, 0.1, 0, 0.62, s, s);
      k.Arches(-0.42, -0.1, 0.42, 0.1, 0, 0.42, 4, k.C("woodDark").Shade(0.5));
      p.Box(-0.44, -0.12, 0.44, 0.12, 0.62, 0.7, m, k.C("water"));
      p.Tree(0.2, 0.3, 0.14, k.C("olive"), k.C("woodDark"));
      break;
    }
    case 8: {
      k.Steps(-0.36, -0.36, 0.36, 0.36, 0, 2, 0.05, 0.03, k.C("marbleShade"), m);
      p.Cylinder(0, 0, 0.2, 0.1, 0.55, k.C("plaster"), k.C("plaster"));
      for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 10; ++i) {
          const double a = i * 2 * M_PI / 10 + 0.3;
          // A column belongs to the far half when x + y is positive. For i = 0 the angle is 0.3
          // and the sum about 1.25, so it is far; for i = 4 it is about -0.62, so it is near.
          const bool back = std::cos(a) + std::sin(a) > 0;
          if (back != (pass == 0)) continue;
          k.Columns(std::cos(a) * 0.28, std::sin(a) * 0.28, 0, 0, 1, 0.025, 0.1, 0.55, m);
        }
        if (pass == 0) continue;
      }
      // The ring's radius of 0.31 just covers the columns, which reach 0.28 + 0.025 = 0.305 from
      // the centre, and the dome rests on its top at 0.61.
      p.Cylinder(0, 0, 0.31, 0.55, 0.61, m, m);
      p.Dome(0, 0, 0.3, 0.61, 0.32, k.C("bronze"));
      break;
    }
    case 9:
      Temple(k, -0.36, -0.3, 0.36, 0.3, 2, 5, 4, 0.5, k.C("terracotta"));
      break;
    case 10: {
      // Amphitheatre: a ring of arcades.
      p.Cylinder(0, 0, 0.42, 0, 0.52, k.C("plaster"), k.C("marbleShade"));
      p.Cylinder(0, 0, 0.3, 0.44, 0.52, k.C("marbleShade"), k.C("olive"));
      for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 9; ++i) {
          // The nine arches are centred on 225 degrees, the direction facing the viewer: 0.62 is
          // four steps of 0.155, so i = 4 falls exactly on it and the others spread about 35
          // degrees to each side.
          const double a = M_PI * 1.25 - 0.62 + i * 0.155;
          const double ang = a;
          const Point c = p.Project({std::cos(ang) * 0.42, std::sin(ang) * 0.42, 0.1 + row * 0.2});
          // The projected point is the middle of the arch's foot. The shape is drawn flat in
          // canvas pixels, so its size has to be multiplied by the painter's scale; the radius of
          // half the width makes the ends round.
          p.Cv().PathRoundedRect(c.x - 7 * p.Scale(), c.y - 26 * p.Scale(), 14 * p.Scale(), 26 * p.Scale(),
                                 7 * p.Scale());
          p.Cv().Fill(k.C("woodDark").Shade(0.55));
        }
      }
      break;
    }
    default: {
      // The wonder: the grand temple with a golden roof.
      Temple(k, -0.42, -0.36, 0.42, 0.36, 3, 6, 5, 0.58, k.C("gold"));
      // Golden finials on the roof's ends.
      p.Ball(0.0, -0.36, 0.96, 0.03, k.C("gold"));
      // Finial heights are fixed numbers that follow from the temple: steps reach 0.15, columns
      // 0.73 and the beam 0.80, and the roof's 0.16 brings the ridge to 0.96, the first ball's
      // height. Changing the steps or the column height means moving the balls too.
      p.Ball(-0.38, -0.36, 0.82, 0.025, k.C("gold"));
      break;
    }
  }
}

}  // namespace artgen
