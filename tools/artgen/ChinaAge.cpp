/*
 * Draws one building of this age for a level number, composing it from solids, walls and roofs
 * that go onto the canvas through the kit's isometric painter. DrawChinaAge picks the level's
 * design; two helpers build the shapes that recur, a pillared hall and a tiered tower. Later
 * shapes cover earlier ones, so the calls run from far to near and from the ground up. Low x and
 * low y are the sides turned to the viewer, which is why doors, panels and pillars sit there.
 * Heights are stacked by hand: a part's base has to match the top of what it stands on.
 */
#include <cmath>

#include "AgeBuildings.h"

namespace artgen {
namespace {

// A hall on a stone base: red pillars in front of white walls under an upswept roof.
void Hall(const BuildingKit& k, double x0, double y0, double x1, double y1, double z0, double h, double roofH,
          const Color& roof) {
  // The walls are set back 0.03 on the two visible sides only, so the pillars on the x0 and y0
  // lines stand free in front of them. Pillars come after walls and windows to cover them, and the
  // roof comes last to cover the pillar tops. The roof starts at z0 + h, so an upper storey has to
  // begin near z0 + h + roofH.
  const IsoPainter& p = k.Iso();
  p.Walls(x0 + 0.03, y0 + 0.03, x1, y1, z0, z0 + h, k.C("whiteWall"));
  p.WindowRows(x0 + 0.03, y0 + 0.03, x1, y1, z0 + h * 0.25, z0 + h * 0.8, 2, 1, k.C("lacquerDark"), 0.45);
  k.Columns(x0, y0, x0, y1, 3, 0.018, z0, z0 + h, k.C("lacquer"));
  k.Columns(x0, y0, x1, y0, 3, 0.018, z0, z0 + h, k.C("lacquer"));
  k.EasternRoof(x0, y0, x1, y1, z0 + h, roofH, roof, k.C("goldTrim"));
}

// A tiered tower: each tier a short wall with its own flared roof.
void Pagoda(const BuildingKit& k, double half, int tiers, const Color& roof) {
  // Height grows by 0.25 for the first tier and 0.18 for each further one, from a base of 0.05:
  // two tiers end at 0.48, seven at 1.38, and the spire adds 0.2.
  const IsoPainter& p = k.Iso();
  double z = 0;
  p.Box(-half - 0.04, -half - 0.04, half + 0.04, half + 0.04, 0, 0.05, k.C("stone"), k.C("stone").Lighten(0.2));
  z = 0.05;
  for (int i = 0; i < tiers; ++i) {
    // Each tier is a tenth of the base width narrower than the one below: the seventh (i = 6) has
    // 0.4 of it. An eleventh tier would have no width at all.
    const double s = half * (1.0 - 0.1 * i);
    const double wallH = i == 0 ? 0.2 : 0.13;
    p.Walls(-s, -s, s, s, z, z + wallH, k.C("lacquer"));
    // One gold panel for each visible face: the first on the x = -s side, the second on the y = -s
    // side, both as wide as the middle 0.6 of half the wall's width.
    p.Panel(true, -s, -s * 0.3, s * 0.3, z + wallH * 0.2, z + wallH * 0.8, k.C("goldTrim"), false);
    p.Panel(false, -s, -s * 0.3, s * 0.3, z + wallH * 0.2, z + wallH * 0.8, k.C("goldTrim"), false);
    z += wallH;
    k.EasternRoof(-s, -s, s, s, z, 0.07, roof, k.C("goldTrim"));
    // The step is less than the roof's height of 0.07, so the next tier's walls start 0.02 below
    // the roof's peak and leave no gap.
    z += 0.05;
  }
  p.Cone(0, 0, 0.03, z, 0.2, k.C("goldTrim"));
}

}  // namespace

void DrawChinaAge(const BuildingKit& k, int level) {
  const IsoPainter& p = k.Iso();
  switch (level) {
    case 1:
      p.Walls(-0.16, -0.14, 0.16, 0.14, 0, 0.2, k.C("whiteWall").Shade(0.95));
      p.Panel(false, -0.14, -0.04, 0.04, 0, 0.15, k.C("wood"));
      p.GableRoof(-0.16, -0.14, 0.16, 0.14, 0.2, 0.16, true, k.C("thatch"), k.C("whiteWall"), 0.04);
      break;
    case 2:
      p.Walls(-0.22, -0.18, 0.22, 0.18, 0, 0.28, k.C("whiteWall"));
      p.Panel(false, -0.18, -0.05, 0.05, 0, 0.2, k.C("lacquer"));
      k.EasternRoof(-0.22, -0.18, 0.22, 0.18, 0.28, 0.16, k.C("roofGrey"), k.C("roofGrey").Lighten(0.3));
      break;
    case 3:
      // The wall on the far side comes first, then the house, then the front wall with its gate,
      // so that each covers what lies behind it.
      p.Box(0.3, -0.38, 0.36, 0.38, 0, 0.18, k.C("whiteWall"), k.C("roofGrey"));
      p.Walls(-0.14, -0.14, 0.24, 0.24, 0, 0.3, k.C("whiteWall"));
      k.EasternRoof(-0.14, -0.14, 0.24, 0.24, 0.3, 0.16, k.C("roofGrey"), k.C("roofGrey").Lighten(0.3));
      p.Box(-0.38, -0.38, 0.36, -0.32, 0, 0.18, k.C("whiteWall"), k.C("roofGrey"));
      p.Panel(false, -0.38, -0.06, 0.06, 0, 0.15, k.C("lacquer"));
      break;
    case 4:
      // The hall's roof ends at 0.26 + 0.12 = 0.38, exactly where the upper storey's walls begin;
      // a change to either height has to move both.
      Hall(k, -0.24, -0.2, 0.24, 0.2, 0, 0.26, 0.12, k.C("roofGrey"));
      p.Walls(-0.2, -0.16, 0.2, 0.16, 0.38, 0.56, k.C("whiteWall"));
      k.EasternRoof(-0.2, -0.16, 0.2, 0.16, 0.56, 0.14, k.C("roofGrey"), k.C("goldTrim"));
      break;
    case 5: {
      p.Box(-0.24, -0.24, 0.24, 0.24, 0, 0.06, k.C("stone"), k.C("stone").Lighten(0.2));
      // The posts run from the farthest corner to the nearest one. They stand on the base's top at
      // 0.06 and end at 0.42, where the roof begins.
      for (const auto& c : {std::pair{0.18, 0.18}, std::pair{0.18, -0.18}, std::pair{-0.18, 0.18}, std::pair{-0.18, -0.18}}) {
        p.Cylinder(c.first, c.second, 0.022, 0.06, 0.42, k.C("lacquer"), k.C("lacquer"));
      }
      k.EasternRoof(-0.2, -0.2, 0.2, 0.2, 0.42, 0.2, k.C("tileGreen"), k.C("goldTrim"));
      break;
    }
    case 6:
      Hall(k, -0.3, -0.24, 0.3, 0.24, 0, 0.3, 0.16, k.C("roofGrey"));
      p.Tree(0.32, -0.34, 0.12, k.C("jade"), k.C("wood"));
      break;
    case 7:
      Pagoda(k, 0.2, 2, k.C("tileGreen"));
      break;
    case 8: {
      // Memorial archway.
      for (double x : {0.3, 0.1, -0.1, -0.3}) {
        p.Cylinder(x, 0, 0.025, 0, 0.56, k.C("lacquer"), k.C("lacquer"));
      }
      p.Box(-0.36, -0.04, 0.36, 0.04, 0.46, 0.52, k.C("lacquerDark"), k.C("goldTrim"));
      k.EasternRoof(-0.38, -0.06, 0.38, 0.06, 0.56, 0.08, k.C("roofBlue"), k.C("goldTrim"));
      k.EasternRoof(-0.14, -0.06, 0.14, 0.06, 0.66, 0.08, k.C("roofBlue"), k.C("goldTrim"));
      break;
    }
    case 9:
      p.Box(-0.3, -0.3, 0.3, 0.3, 0, 0.34, k.C("stone"), k.C("stone").Lighten(0.15));
      // The arches go on the base's faces before the hall is set on its top at 0.34, and stay 0.1
      // below that edge.
      k.Arches(-0.3, -0.3, 0.3, 0.3, 0, 0.24, 1, k.C("soot"));
      Hall(k, -0.22, -0.22, 0.22, 0.22, 0.34, 0.22, 0.16, k.C("tileGreen"));
      break;
    case 10:
      Pagoda(k, 0.24, 3, k.C("tileGreen"));
      break;
    case 11:
      Hall(k, -0.36, -0.28, 0.36, 0.28, 0.05, 0.3, 0.1, k.C("roofGrey"));
      // The lower roof spans 0.35 to 0.45, and these walls start at 0.41, sunk into it, so no gap
      // shows around their foot.
      p.Walls(-0.24, -0.18, 0.24, 0.18, 0.41, 0.53, k.C("lacquer"));
      k.EasternRoof(-0.26, -0.2, 0.26, 0.2, 0.53, 0.16, k.C("roofGrey"), k.C("goldTrim"));
      break;
    case 12:
      Pagoda(k, 0.26, 5, k.C("tileGreen"));
      break;
    case 13:
      p.Box(-0.4, -0.3, 0.4, 0.3, 0, 0.32, k.C("lacquer"), k.C("lacquerDark"));
      k.Arches(-0.4, -0.3, 0.4, 0.3, 0, 0.24, 2, k.C("soot"));
      Hall(k, -0.3, -0.2, 0.3, 0.2, 0.32, 0.2, 0.14, k.C("yellowRoof"));
      break;
    case 14: {
      const Color s = k.C("stone");
      // The wall at higher y lies behind the tower and the short one at lower x in front of it,
      // hence the order wall, tower, wall.
      p.Box(-0.1, 0.06, 0.42, 0.22, 0, 0.28, s, s);
      k.Crenels(-0.1, 0.06, 0.42, 0.22, 0.28, 0.05, s);
      p.Box(-0.18, -0.18, 0.1, 0.1, 0, 0.52, s, s.Lighten(0.1));
      k.EasternRoof(-0.16, -0.16, 0.08, 0.08, 0.52, 0.14, k.C("roofGrey"), k.C("goldTrim"));
      p.Box(-0.42, -0.22, -0.2, -0.06, 0, 0.28, s, s);
      k.Crenels(-0.42, -0.22, -0.2, -0.06, 0.28, 0.05, s);
      break;
    }
    case 15: {
      // Round hall of three blue roofs.
      k.Steps(-0.38, -0.38, 0.38, 0.38, 0, 3, 0.04, 0.04, k.C("whiteWall"), k.C("whiteWall"));
      // Three steps of 0.04 put the terrace's top at 0.12. Each storey then adds 0.14 of drum and
      // 0.05 of roof, so the last roof starts at 0.64 with its tip at 0.74.
      double z = 0.12;
      for (int i = 0; i < 3; ++i) {
        const double r = 0.22 - 0.04 * i;
        p.Cylinder(0, 0, r * 0.85, z, z + 0.14, k.C("lacquer"), k.C("lacquer"));
        z += 0.14;
        p.Cone(0, 0, r * 1.25, z, 0.1, k.C("roofBlue"));
        // The cone is 0.1 high, but the next drum starts halfway up it and hides its tip.
        z += 0.05;
      }
      // z is 0.69 here, so the ball's centre is at 0.77 and its lower edge at 0.72 covers the top
      // roof's tip.
      p.Ball(0, 0, z + 0.08, 0.05, k.C("goldTrim"));
      break;
    }
    case 16:
      Pagoda(k, 0.28, 7, k.C("tileGreen"));
      break;
    case 17:
      k.Steps(-0.42, -0.36, 0.42, 0.36, 0, 2, 0.05, 0.04, k.C("whiteWall"), k.C("whiteWall"));
      Hall(k, -0.32, -0.26, 0.32, 0.26, 0.1, 0.3, 0.1, k.C("roofBlue"));
      p.Walls(-0.22, -0.16, 0.22, 0.16, 0.46, 0.58, k.C("lacquer"));
      k.EasternRoof(-0.24, -0.18, 0.24, 0.18, 0.58, 0.18, k.C("roofBlue"), k.C("goldTrim"));
      break;
    default:
      // The wonder: the palace hall on a triple terrace, roofed in gold.
      k.Steps(-0.44, -0.4, 0.44, 0.4, 0, 3, 0.05, 0.035, k.C("whiteWall"), k.C("whiteWall"));
      // Three steps of 0.05 give the hall's base at 0.15. Its roof spans 0.47 to 0.57, and the
      // upper walls start at 0.53 inside it. This branch also takes any level without a case of
      // its own.
      Hall(k, -0.32, -0.28, 0.32, 0.28, 0.15, 0.32, 0.1, k.C("gold"));
      p.Walls(-0.22, -0.18, 0.22, 0.18, 0.53, 0.68, k.C("lacquer"));
      p.WindowRows(-0.22, -0.18, 0.22, 0.18, 0.56, 0.65, 3, 1, k.C("goldTrim"), 0.5);
      k.EasternRoof(-0.25, -0.21, 0.25, 0.21, 0.68, 0.22, k.C("gold"), k.C("lacquer"));
      // A pair of lanterns before the steps.
      for (const auto& c : {std::pair{-0.41, 0.0}, std::pair{0.0, -0.38}}) {
        p.Cylinder(c.first, c.second, 0.012, 0.15, 0.32, k.C("wood"), k.C("wood"));
        p.Ball(c.first, c.second, 0.36, 0.035, k.C("lacquer"));
      }
      break;
  }
}

}  // namespace artgen
