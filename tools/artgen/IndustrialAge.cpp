/*
 * Paints one building for a given level out of primitive solids placed in tile coordinates. The
 * entry point picks a case by level and either calls a local helper that takes its position and
 * size as arguments or places the solids directly. Shapes go through the kit's IsoPainter, while
 * chimneys, discs, arches, columns and lattices go through the kit itself, which also supplies the
 * named colours. Nothing here sorts by depth, so the order of the calls decides what covers what.
 * No state is kept between calls, and the season is handled inside the painter.
 */
#include <cmath>

#include "AgeBuildings.h"

namespace artgen {
namespace {

void BrickHouse(const BuildingKit& k, double x0, double y0, double x1, double y1, double h, bool chimney) {
  const IsoPainter& p = k.Iso();
  p.Walls(x0, y0, x1, y1, 0, h, k.C("brick"));
  // A wall above 0.45 gets a second row of windows: the terrace at 0.46 has two floors, while the
  // house at 0.4 has one.
  const int floors = h > 0.45 ? 2 : 1;
  p.WindowRows(x0, y0, x1, y1, 0.05, h - 0.03, 2, floors, k.C("light"), 0.42);
  // The roof follows the windows because its front slope overhangs the wall by 0.03 and has to
  // cover the wall's upper edge.
  p.GableRoof(x0, y0, x1, y1, h, 0.2, true, k.C("roof"), k.C("brick"), 0.03);
  if (chimney) k.Chimney((x0 + x1) / 2 + 0.06, (y0 + y1) / 2 + 0.04, h + 0.05, 0.2, 0.035, k.C("brickDark"), true);
}

// A workshop hall with a saw-tooth roof of north lights.
void SawtoothHall(const BuildingKit& k, double x0, double y0, double x1, double y1, double h, int teeth) {
  const IsoPainter& p = k.Iso();
  p.Walls(x0, y0, x1, y1, 0, h, k.C("factoryWall"));
  p.WindowRows(x0, y0, x1, y1, h * 0.3, h * 0.8, teeth, 1, k.C("glass"), 0.5);
  const double step = (x1 - x0) / teeth;
  // Teeth run from high x to low x, that is from far to near, so each nearer tooth covers the one
  // behind it. With x from -0.36 to 0.36 and three teeth the step is 0.24, and the first one
  // painted starts at x = 0.12.
  for (int i = teeth - 1; i >= 0; --i) {
    const double a = x0 + step * i;
    const double b = a + step;
    // The slope falls from the top of the glass at a to wall height at b. Its low edge comes first
    // in the list because the painter's roof snow measures from there.
    p.Face({{b, y1, h}, {b, y0, h}, {a, y0, h + 0.16}, {a, y1, h + 0.16}}, k.C("roof"), FaceKind::RoofBack);
    // This triangle closes the tooth on the y0 side, between the slope and the glass.
    p.Face({{a, y0, h}, {b, y0, h}, {a, y0, h + 0.16}}, k.C("factoryWall"), FaceKind::Right);
    p.Face({{a, y1, h}, {a, y0, h}, {a, y0, h + 0.16}, {a, y1, h + 0.16}}, k.C("glass"), FaceKind::Left);
  }
}

void WaterTower(const BuildingKit& k, double cx, double cy, double h, double r) {
  const IsoPainter& p = k.Iso();
  const Color iron = k.C("iron");
  // The indices are ordered by depth: 2 is the far leg (+x, +y), 1 and 3 are the side legs, and 0
  // is the near leg (-x, -y). Plain counting order would paint the near leg first and let the
  // others cover it.
  for (int i : {2, 1, 3, 0}) {
    const double dx = (i == 1 || i == 2) ? r * 0.8 : -r * 0.8;
    const double dy = i >= 2 ? r * 0.8 : -r * 0.8;
    p.Cylinder(cx + dx, cy + dy, 0.02, 0, h, iron, iron);
  }
  p.Cylinder(cx, cy, r, h, h + r * 1.6, k.C("copper"), k.C("copper"));
  p.Cone(cx, cy, r * 1.05, h + r * 1.6, r * 0.8, k.C("iron"));
}

// Here w is half the width of the tower, so the shaft spans cx - w to cx + w.
void ClockTower(const BuildingKit& k, double cx, double cy, double w, double h) {
  const IsoPainter& p = k.Iso();
  p.Box(cx - w, cy - w, cx + w, cy + w, 0, h, k.C("brick"), k.C("brickDark"));
  p.WindowRows(cx - w, cy - w, cx + w, cy + w, h * 0.15, h * 0.65, 1, 3, k.C("light"), 0.35);
  // One dial goes on each visible face, with the face's fixed coordinate passed before the one
  // along it, so cx and cy swap places in the second call. At 0.82 of the height the dials clear
  // the windows, which stop at 0.65.
  k.Disc(true, cx - w, cy, h * 0.82, w * 0.6, k.C("white"));
  k.Disc(false, cy - w, cx, h * 0.82, w * 0.6, k.C("white"));
  p.Pyramid(cx - w * 1.15, cy - w * 1.15, cx + w * 1.15, cy + w * 1.15, h, w * 2.4, k.C("copper"));
}

}  // namespace

// Levels 1 to 14 each have their own case. Any other value, including zero or a negative one,
// falls to the default and draws the wonder.
void DrawIndustrialAge(const BuildingKit& k, int level) {
  const IsoPainter& p = k.Iso();
  switch (level) {
    case 1:
      p.Walls(-0.16, -0.14, 0.16, 0.14, 0, 0.24, k.C("brick"));
      p.Panel(false, -0.14, -0.05, 0.05, 0, 0.18, k.C("woodDark"));
      // The ridge runs along y, which puts the gable on the y0 face, directly above the door.
      p.GableRoof(-0.16, -0.14, 0.16, 0.14, 0.24, 0.12, false, k.C("roof"), k.C("brick"), 0.03);
      k.Chimney(0.08, 0.05, 0.24, 0.16, 0.025, k.C("iron"), true);
      break;
    case 2:
      BrickHouse(k, -0.22, -0.2, 0.22, 0.2, 0.4, true);
      break;
    case 3:
      // The terrace is painted from high x to low x. Neighbours share the walls at x = 0.14 and x
      // = -0.14, and each nearer house hides the end wall of the one behind.
      BrickHouse(k, 0.14, -0.18, 0.42, 0.18, 0.46, true);
      BrickHouse(k, -0.14, -0.18, 0.14, 0.18, 0.46, true);
      BrickHouse(k, -0.42, -0.18, -0.14, 0.18, 0.46, false);
      break;
    case 4:
      BrickHouse(k, -0.36, -0.36, 0.0, 0.0, 0.34, false);
      WaterTower(k, 0.14, 0.14, 0.6, 0.17);
      break;
    case 5:
      SawtoothHall(k, -0.36, -0.26, 0.36, 0.26, 0.34, 3);
      break;
    case 6:
      // The chimney stands beyond the hall's far x edge, so it goes first and the hall covers its
      // foot.
      k.Chimney(0.22, 0.22, 0, 1.15, 0.06, k.C("brickDark"), true);
      SawtoothHall(k, -0.36, -0.3, 0.16, 0.24, 0.36, 2);
      break;
    case 7: {
      // Railway station: a long glazed hall and a clock gable.
      p.Walls(-0.4, -0.22, 0.4, 0.22, 0, 0.36, k.C("factoryWall"));
      k.Arches(-0.4, -0.22, 0.4, 0.22, 0, 0.3, 4, k.C("iron"));
      p.GableRoof(-0.4, -0.22, 0.4, 0.22, 0.36, 0.26, true, k.C("glass"), k.C("factoryWall"), 0.03);
      // The dial must follow the roof, which paints the gable it sits on. That gable rises from
      // 0.36 to 0.62 at y = 0, so a disc at 0.45 with radius 0.07 stays inside it.
      k.Disc(true, -0.4, 0, 0.45, 0.07, k.C("white"));
      break;
    }
    case 8: {
      // Gasholder in its iron frame.
      p.Cylinder(0, 0, 0.32, 0, 0.6, k.C("copper"), k.C("copper").Shade(0.9));
      for (int i = 0; i < 6; ++i) {
        // The six posts are centred on 1.25 pi, the direction of the viewer, and spread 1.1
        // radians to either side (5 * 0.44 = 2.2). Posts behind the drum are left out.
        const double a = M_PI * 1.25 - 1.1 + i * 0.44;
        const double x = std::cos(a) * 0.34, y = std::sin(a) * 0.34;
        p.Box(x - 0.02, y - 0.02, x + 0.02, y + 0.02, 0, 0.74, k.C("iron"), k.C("iron"));
      }
      // The ring's radius of 0.35 exceeds the posts' 0.34, so painting it last lets it pass in
      // front of them, with the post tops at 0.74 standing above it.
      p.Cylinder(0, 0, 0.35, 0.66, 0.7, k.C("ironLight"), k.C("ironLight"));
      break;
    }
    case 9:
      k.Chimney(0.26, 0.3, 0, 1.05, 0.05, k.C("brickDark"), true);
      k.Chimney(0.32, 0.0, 0, 1.15, 0.05, k.C("brickDark"), true);
      p.Box(-0.36, -0.32, 0.18, 0.22, 0, 0.44, k.C("iron"), k.C("ironLight"));
      k.Arches(-0.36, -0.32, 0.18, 0.22, 0, 0.3, 2, Rgb(255, 150, 60));
      break;
    case 10: {
      // Bank: a stone front with columns.
      const Color s = k.C("white");
      p.Box(-0.34, -0.28, 0.34, 0.28, 0, 0.06, s.Shade(0.9), s);
      p.Walls(-0.28, -0.2, 0.3, 0.26, 0.06, 0.5, s.Shade(0.95));
      // The columns stand at y = -0.24, between the wall at -0.2 and the edge of the base at
      // -0.28, so they come after the wall and before the slab that rests on them at 0.5.
      k.Columns(-0.3, -0.24, 0.3, -0.24, 5, 0.025, 0.06, 0.5, s);
      p.Box(-0.32, -0.28, 0.32, 0.28, 0.5, 0.57, s, s);
      p.GableRoof(-0.32, -0.28, 0.32, 0.28, 0.57, 0.14, false, k.C("copper"), s, 0.01);
      break;
    }
    case 11:
      k.Chimney(0.34, 0.34, 0, 1.0, 0.05, k.C("brickDark"), true);
      k.Chimney(0.36, 0.05, 0, 0.9, 0.05, k.C("brickDark"), true);
      k.Chimney(0.06, 0.36, 0, 0.9, 0.05, k.C("brickDark"), true);
      SawtoothHall(k, -0.42, -0.42, 0.26, 0.26, 0.4, 3);
      break;
    case 12:
      BrickHouse(k, 0.02, -0.38, 0.4, 0.0, 0.4, false);
      ClockTower(k, -0.12, 0.12, 0.14, 1.05);
      break;
    case 13: {
      // Exhibition palace of iron and glass.
      p.Walls(-0.42, -0.24, 0.42, 0.24, 0, 0.38, k.C("glass"));
      // The inclusive bound gives seven ribs 0.14 apart, from -0.42 to 0.42, so both ends of the
      // front have one.
      for (int i = 0; i <= 6; ++i) {
        const double x = -0.42 + 0.14 * i;
        // Ribs only 0.012 wide are drawn without an outline, which would otherwise swamp their
        // colour.
        p.Panel(false, -0.24, x - 0.006, x + 0.006, 0, 0.38, k.C("iron"), false);
      }
      p.GableRoof(-0.42, -0.24, 0.42, 0.24, 0.38, 0.2, true, k.C("glass").Lighten(0.2), k.C("glass"), 0.02);
      p.Cylinder(0, 0, 0.16, 0.45, 0.55, k.C("iron"), k.C("iron"));
      p.Dome(0, 0, 0.16, 0.55, 0.22, k.C("glass").Lighten(0.3));
      // The pole starts at the crown of the dome, 0.55 + 0.22 = 0.77, so both values must change
      // together.
      p.Flag(0, 0, 0.77, 0.16, k.C("red"), k.C("iron"));
      break;
    }
    case 14: {
      // Power station with twin chimneys.
      k.Chimney(0.3, 0.3, 0, 0.92, 0.07, k.C("brick"), true);
      k.Chimney(0.3, -0.12, 0, 1.0, 0.07, k.C("brick"), true);
      p.Box(-0.4, -0.4, 0.18, 0.4, 0, 0.6, k.C("brick"), k.C("brickDark"));
      p.WindowRows(-0.4, -0.4, 0.18, 0.4, 0.1, 0.55, 4, 2, k.C("light"), 0.4);
      p.GableRoof(-0.4, -0.4, 0.18, 0.4, 0.6, 0.12, true, k.C("roof"), k.C("brick"), 0.02);
      break;
    }
    default: {
      // The wonder: the great iron tower on its plaza, decks between the legs, a golden tip.
      const Color iron = k.C("copper").Darken(0.25);
      p.Box(-0.42, -0.42, 0.42, 0.42, 0, 0.04, k.C("factoryWall"), k.C("factoryWall").Lighten(0.25));
      // The lattice is drawn in two calls around the decks, so what the second call paints lies
      // over them. Apart from the last argument both calls must stay identical, or the two parts
      // will not line up.
      k.Lattice(0, 0, 0.36, 0.025, 0.04, 1.68, iron, 1);
      p.Box(-0.2, -0.2, 0.2, 0.2, 0.46, 0.5, k.C("iron"), k.C("gold"));
      p.Box(-0.09, -0.09, 0.09, 0.09, 0.98, 1.01, k.C("iron"), k.C("gold"));
      k.Lattice(0, 0, 0.36, 0.025, 0.04, 1.68, iron, 2);
      p.Cone(0, 0, 0.035, 1.7, 0.13, k.C("gold"));
      break;
    }
  }
}

}  // namespace artgen
