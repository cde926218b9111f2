/*
 * Draws the modern buildings, from small shops with awnings to stacked glass towers, one picture
 * per level. DrawGlobalAge looks up its common colours once and builds the chosen level from
 * solids, often through Tower, which sets a box and its window grid in one call. Upper parts are
 * given absolute base heights, so the numbers within a level depend on each other. Shapes cover
 * what was painted before them, so roofs, masts and signs follow the blocks they belong to.
 */
#include <cmath>

#include "AgeBuildings.h"

namespace artgen {
namespace {

// A tower of `floors` window bands; glass towers get a curtain wall with thin mullions.
void Tower(const BuildingKit& k, double x0, double y0, double x1, double y1, double z0, double h, int floors,
           const Color& wall, const Color& glass) {
  const IsoPainter& p = k.Iso();
  // Here h is a height, not a top level: the box ends at z0 + h, and whatever stands on the tower
  // has to start there.
  p.Box(x0, y0, x1, y1, z0, z0 + h, wall, wall.Shade(0.9));
  // One column per 0.08 of the longer side, rounded down, with at least two: a side of 0.52 gives
  // 6 and one of 0.18 gives 2.
  const int cols = std::max(2, static_cast<int>((std::max(x1 - x0, y1 - y0)) / 0.08));
  p.WindowRows(x0, y0, x1, y1, z0 + 0.02, z0 + h - 0.02, cols, floors, glass, 0.72);
}

// Slopes from the wall line at y and z out to y - 0.08 and down to z - 0.06. The end of one strip
// is computed like the start of the next, so they meet without gaps. Even strips take b, so the
// first one is b.
void Awning(const BuildingKit& k, double x0, double x1, double y, double z, const Color& a, const Color& b) {
  const IsoPainter& p = k.Iso();
  const int n = 6;
  for (int i = 0; i < n; ++i) {
    const double s = x0 + (x1 - x0) * i / n;
    const double e = x0 + (x1 - x0) * (i + 1) / n;
    p.Face({{s, y - 0.08, z - 0.06}, {e, y - 0.08, z - 0.06}, {e, y, z}, {s, y, z}}, i % 2 ? a : b,
           FaceKind::RoofRight);
  }
}

void Tree(const BuildingKit& k, double x, double y) { k.Iso().Tree(x, y, 0.12, k.C("green"), k.C("woodDark")); }

}  // namespace

void DrawGlobalAge(const BuildingKit& k, int level) {
  const IsoPainter& p = k.Iso();
  const Color c = k.C("concrete");
  const Color g = k.C("glassBlue");
  const Color t = k.C("glassTeal");
  const Color w = k.C("tower");
  switch (level) {
    case 1:
      p.Box(-0.14, -0.12, 0.14, 0.12, 0, 0.26, k.C("accentYellow"), c);
      p.Panel(false, -0.12, -0.1, 0.1, 0.08, 0.2, g);
      // The lower edge lands at 0.26 - 0.06 = 0.2, level with the top of the window panel.
      Awning(k, -0.16, 0.16, -0.12, 0.26, k.C("accentRed"), k.C("white"));
      break;
    case 2:
      p.Box(-0.26, -0.22, 0.2, 0.2, 0, 0.3, w, c);
      p.Panel(false, -0.22, -0.2, 0.06, 0.05, 0.25, g);
      p.Box(-0.08, -0.06, 0.2, 0.2, 0.3, 0.52, w, c);
      p.Panel(true, -0.08, -0.02, 0.16, 0.34, 0.48, g);
      Tree(k, 0.24, -0.3);
      break;
    case 3:
      p.Box(-0.3, -0.24, 0.3, 0.24, 0, 0.34, k.C("accentRed").Lighten(0.3), c);
      p.WindowRows(-0.3, -0.24, 0.3, 0.24, 0.04, 0.26, 3, 1, g, 0.8);
      Awning(k, -0.3, 0.3, -0.24, 0.3, k.C("green"), k.C("white"));
      p.Cylinder(-0.36, -0.38, 0.01, 0, 0.2, k.C("steel"), k.C("steel"));
      p.Cone(-0.36, -0.38, 0.1, 0.18, 0.06, k.C("accentYellow"));
      break;
    case 4:
      Tower(k, -0.28, -0.24, 0.28, 0.24, 0, 0.5, 2, w, g);
      p.Box(-0.3, -0.26, 0.3, 0.26, 0.5, 0.54, k.C("dark"), k.C("dark"));
      break;
    case 5:
      Tower(k, -0.26, -0.22, 0.26, 0.22, 0, 0.82, 4, k.C("accentYellow").Lighten(0.45), g);
      p.Box(-0.05, -0.05, 0.12, 0.12, 0.82, 0.9, k.C("dark"), k.C("dark"));
      break;
    case 6:
      p.Box(-0.42, -0.32, 0.42, 0.32, 0, 0.32, w, c);
      p.WindowRows(-0.42, -0.32, 0.42, 0.32, 0.04, 0.22, 5, 1, t, 0.85);
      p.Box(-0.2, -0.34, 0.2, -0.32, 0.24, 0.32, k.C("accentRed"), k.C("accentRed"));
      p.Dome(0.1, 0.1, 0.16, 0.32, 0.12, g);
      break;
    case 7:
      Tower(k, -0.22, -0.22, 0.22, 0.22, 0, 1.1, 7, k.C("steel"), g);
      break;
    case 8: {
      p.Cylinder(0, 0, 0.42, 0, 0.26, c, k.C("green"));
      for (int i = 0; i < 12; ++i) {
        // The marks run from 1.3 radians before to 1.12 after the direction 1.25 pi, which points
        // towards the viewer, so all twelve fall on the visible half of the wall. Each is placed
        // by projecting a point at half the wall's height and is then drawn upright in canvas
        // units.
        const double a = M_PI * 1.25 - 1.3 + i * 0.22;
        const Point q = p.Project({std::cos(a) * 0.42, std::sin(a) * 0.42, 0.13});
        p.Cv().PathRoundedRect(q.x - 5 * p.Scale(), q.y - 10 * p.Scale(), 10 * p.Scale(), 14 * p.Scale(), 3);
        p.Cv().Fill(k.C("accentRed"));
      }
      for (double a : {M_PI * 0.25, M_PI * 1.25}) {
        p.Cylinder(std::cos(a) * 0.36, std::sin(a) * 0.36, 0.02, 0.26, 0.62, k.C("steel"), k.C("steel"));
        p.Ball(std::cos(a) * 0.36, std::sin(a) * 0.36, 0.64, 0.04, k.C("light"));
      }
      break;
    }
    case 9:
      Tower(k, 0.04, -0.36, 0.36, -0.04, 0, 1.0, 6, w, t);
      Tower(k, -0.36, 0.04, -0.04, 0.36, 0, 1.0, 6, w, t);
      break;
    case 10:
      Tower(k, -0.26, -0.24, 0.26, 0.24, 0, 1.2, 8, k.C("accentYellow").Lighten(0.5), g);
      p.Cylinder(0, 0, 0.14, 1.2, 1.22, k.C("dark"), k.C("dark"));
      p.Cv().Text("H", p.Project({0, 0, 1.22}).x, p.Project({0, 0, 1.22}).y, 22 * p.Scale(), k.C("white"),
                  k.C("white"), 0);
      break;
    case 11:
      Tower(k, -0.22, -0.2, 0.22, 0.2, 0, 1.5, 10, g.Shade(0.9), g.Lighten(0.35));
      p.Box(-0.1, -0.1, 0.1, 0.1, 1.5, 1.58, k.C("steel"), k.C("steel"));
      break;
    case 12:
      Tower(k, -0.36, -0.36, -0.06, 0.06, 0, 0.44, 3, w, g);
      p.Cylinder(0.12, 0.12, 0.06, 0, 1.3, c, c);
      p.Cylinder(0.12, 0.12, 0.16, 1.1, 1.24, k.C("accentRed"), w);
      // The ball spans 1.2 to 1.44, so it hides the end of the shaft at 1.3 and the foot of the
      // mast at 1.4.
      p.Ball(0.12, 0.12, 1.32, 0.12, g);
      p.Cylinder(0.12, 0.12, 0.01, 1.4, 1.72, k.C("steel"), k.C("steel"));
      break;
    case 13:
      Tower(k, 0.08, -0.36, 0.36, -0.08, 0, 1.45, 9, k.C("steel"), t);
      Tower(k, -0.36, 0.08, -0.08, 0.36, 0, 1.45, 9, k.C("steel"), t);
      // A bridge between the towers, reaching 0.04 into the footprint of each. It comes after them
      // so that their walls do not cover it.
      p.Box(-0.12, -0.12, 0.12, 0.12, 0.92, 1.0, k.C("dark"), k.C("steel"));
      p.Pyramid(0.08, -0.36, 0.36, -0.08, 1.45, 0.16, k.C("steel"));
      p.Pyramid(-0.36, 0.08, -0.08, 0.36, 1.45, 0.16, k.C("steel"));
      break;
    case 14:
      Tower(k, -0.22, -0.22, 0.22, 0.22, 0, 1.35, 9, w, g);
      p.Pyramid(-0.22, -0.22, 0.22, 0.22, 1.35, 0.2, k.C("steel"));
      p.Cylinder(0, 0, 0.012, 1.5, 1.85, k.C("steel"), k.C("steel"));
      break;
    case 15:
      // Back to front: the tower at high x and y is first, and the tallest, at the lowest y, is
      // last.
      Tower(k, 0.1, 0.1, 0.38, 0.38, 0, 1.0, 6, w, t);
      Tower(k, -0.38, 0.04, -0.1, 0.32, 0, 0.7, 4, k.C("accentYellow").Lighten(0.5), g);
      Tower(k, -0.18, -0.38, 0.14, -0.06, 0, 1.45, 9, k.C("steel"), g);
      break;
    case 16:
      Tower(k, -0.3, -0.3, 0.3, 0.3, 0, 0.6, 4, w, g);
      // Each block starts where the one below ends: 0.6, then 0.6 + 0.5 = 1.1, then 1.1 + 0.45 =
      // 1.55, where the mast begins. Changing one height means moving all that stands above it.
      Tower(k, -0.22, -0.22, 0.22, 0.22, 0.6, 0.5, 3, w, g);
      Tower(k, -0.14, -0.14, 0.14, 0.14, 1.1, 0.45, 3, w, g);
      p.Cylinder(0, 0, 0.012, 1.55, 1.85, k.C("steel"), k.C("steel"));
      break;
    case 17:
      Tower(k, -0.26, -0.26, 0.26, 0.26, 0, 1.35, 9, k.C("dark").Lighten(0.3), t);
      p.Box(-0.29, -0.29, 0.29, 0.29, 1.35, 1.39, k.C("accentYellow"), k.C("accentYellow"));
      p.Pyramid(-0.24, -0.24, 0.24, 0.24, 1.39, 0.3, t.Lighten(0.3));
      break;
    case 18:
      Tower(k, -0.24, -0.24, 0.24, 0.24, 0, 1.3, 9, w, g);
      p.Cylinder(0, 0, 0.36, 1.3, 1.4, k.C("steel"), k.C("steel"));
      p.Dome(0, 0, 0.3, 1.4, 0.2, g.Lighten(0.3));
      p.Cylinder(0, 0, 0.012, 1.58, 1.85, k.C("steel"), k.C("steel"));
      break;
    // Any level outside 1 to 18 ends up here, zero and negatives included.
    default: {
      // The wonder: a supertall needle of glass with golden set-backs.
      const Color gold = k.C("gold");
      p.Box(-0.42, -0.42, 0.42, 0.42, 0, 0.08, c, c);
      Tower(k, -0.3, -0.3, 0.3, 0.3, 0.08, 0.45, 3, w, g);
      // The gold bands fill the gaps between blocks and stick out by 0.01. This one covers 0.08 +
      // 0.45 = 0.53 up to 0.57, where the next block starts; the later bands follow the same sum
      // at 1.02 and 1.44.
      p.Box(-0.31, -0.31, 0.31, 0.31, 0.53, 0.57, gold, gold);
      Tower(k, -0.22, -0.22, 0.22, 0.22, 0.57, 0.45, 3, w, g);
      p.Box(-0.23, -0.23, 0.23, 0.23, 1.02, 1.06, gold, gold);
      Tower(k, -0.15, -0.15, 0.15, 0.15, 1.06, 0.38, 3, w, g);
      p.Box(-0.16, -0.16, 0.16, 0.16, 1.44, 1.48, gold, gold);
      Tower(k, -0.09, -0.09, 0.09, 0.09, 1.48, 0.2, 2, w, g);
      p.Pyramid(-0.09, -0.09, 0.09, 0.09, 1.68, 0.1, gold);
      p.Cylinder(0, 0, 0.014, 1.76, 1.9, gold, gold);
      p.Ball(0, 0, 1.9, 0.02, Rgb(255, 250, 220));
      break;
    }
  }
}

}  // namespace artgen
