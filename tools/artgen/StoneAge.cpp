/*
 * Paints the pictures of this age, from a campfire up to a ring of standing stones. DrawStoneAge
 * maps the level to a composition and places huts, tents, fires and stones that the helpers draw
 * in plan units around a given centre, so one helper serves several sizes and positions.
 * Visibility comes from call order alone: what is painted later lies in front. StoneRing has to
 * work this out itself because its stones surround the centre.
 */
#include <cmath>

#include "AgeBuildings.h"

namespace artgen {
namespace {

void Hut(const BuildingKit& k, double cx, double cy, double r, double h) {
  const IsoPainter& p = k.Iso();
  p.Cylinder(cx, cy, r, 0, h, k.C("mud"), k.C("mud"));
  k.RoundDoor(cx, cy, r, h * 0.8, k.C("woodDark"));
  // The roof starts at 0.8 h, below the top of the wall and level with the top of the door, and
  // overhangs by 30 percent, so it hides the wall's upper edge. With h = 0.4 the eaves are at 0.32
  // and the tip at 0.32 + 0.6 = 0.92.
  p.Cone(cx, cy, r * 1.3, h * 0.8, h * 1.5, k.C("thatch"));
}

// Low round stone walls with a shallow turf roof.
void StoneRoundhouse(const BuildingKit& k, double cx, double cy, double r, double h) {
  const IsoPainter& p = k.Iso();
  p.Cylinder(cx, cy, r, 0, h, k.C("rock"), k.C("rockLight"));
  k.RoundDoor(cx, cy, r, h * 0.85, k.C("woodDark"));
  p.Cone(cx, cy, r * 1.04, h, h * 1.85, k.C("moss"));
}

// A long dome of stretched hides on a wooden frame.
void Lodge(const BuildingKit& k, double cx, double cy, double r) {
  const IsoPainter& p = k.Iso();
  p.Dome(cx, cy, r, 0, r * 1.25, k.C("hide"));
  k.RoundDoor(cx, cy, r, r * 0.6, k.C("woodDark"));
}

// A carved post in bands of colour with a crosspiece.
void Totem(const BuildingKit& k, double cx, double cy, double h) {
  const IsoPainter& p = k.Iso();
  const double w = 0.05;
  const Color bands[] = {k.C("wood"), k.C("accent"), k.C("woodDark"), k.C("bone")};
  for (int i = 0; i < 4; ++i) {
    // h * i / 4 is evaluated in double from the left, so the bands meet without gaps: h = 0.62
    // puts the joints at 0.155, 0.31 and 0.465.
    p.Box(cx - w, cy - w, cx + w, cy + w, h * i / 4, h * (i + 1) / 4, bands[i], bands[i].Shade(1.1));
  }
  p.Box(cx - w * 2.6, cy - w * 0.8, cx + w * 2.6, cy + w * 0.8, h * 0.78, h * 0.86, k.C("bone"), k.C("bone"));
}

void Tent(const BuildingKit& k, double cx, double cy, double r, double h) {
  const IsoPainter& p = k.Iso();
  const Point apex = p.Project({cx, cy, h});
  cairo_t* cr = p.Cv().Cr();
  // The poles are drawn before the cone, which then hides their lower ends and leaves the crossing
  // tips above the apex.
  for (double dx : {-14.0, -4.0, 9.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, apex.x, apex.y + 6);
    cairo_line_to(cr, apex.x + dx * p.Scale(), apex.y - 26 * p.Scale());
    p.Cv().Stroke(k.C("woodDark"), p.LineWidth() * 1.5);
  }
  p.Cone(cx, cy, r, 0, h, k.C("hide"));
  // A cone narrows with height, and at 0.2 h, half the door's height, its radius is exactly 0.8 r;
  // that is where the door is set.
  k.RoundDoor(cx, cy, r * 0.8, h * 0.4, k.C("woodDark"));
  // Painted bands.
  for (double z : {0.15, 0.3}) {
    // The cone's radius at height z is r * (1 - z / h), and 0.7 along both axes reaches the front
    // of it. For r = 0.26, h = 0.72 and z = 0.15 the step is 0.144. h has to stay above 0.3, or
    // the upper mark would leave the cone.
    const Point a = p.Project({cx - r * (1 - z / h) * 0.7, cy - r * (1 - z / h) * 0.7, z});
    p.Cv().PathEllipse(a.x + 20 * p.Scale(), a.y - 2, 5 * p.Scale(), 5 * p.Scale());
    p.Cv().Fill(k.C("accent"));
  }
}

void StoneRing(const BuildingKit& k, double cx, double cy, double r, int n, double size) {
  // Stones around a circle, back ones first.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      const double a = i * 2 * M_PI / n;
      const double x = cx + std::cos(a) * r;
      const double y = cy + std::sin(a) * r;
      // A positive sum means that the stone lies beyond the centre. With n = 8 the stones at 0, 45
      // and 90 degrees are clearly back ones; those at 135 and 315 degrees sum to about zero and
      // may go either way. The test gives the same answer in both passes, so each stone is still
      // drawn once.
      const bool back = (std::cos(a) + std::sin(a)) > 0;
      if (back != (pass == 0)) continue;
      k.Iso().Ball(x, y, size * 0.5, size, (i % 2 ? k.C("rock") : k.C("rockLight")));
    }
  }
}

void Campfire(const BuildingKit& k, double cx, double cy, double size) {
  // The ring is completed first, so logs and flames are painted over its stones.
  StoneRing(k, cx, cy, size, 8, size * 0.35);
  const IsoPainter& p = k.Iso();
  p.Box(cx - size * 0.6, cy - size * 0.12, cx + size * 0.6, cy + size * 0.12, 0, size * 0.2, k.C("wood"), k.C("wood"));
  k.Fire(cx, cy, size * 0.15, size * 1.3);
}

void Trilithon(const BuildingKit& k, double cx, double cy, double w, double h, bool alongX, const Color& c) {
  const double t = 0.065;
  const IsoPainter& p = k.Iso();
  if (alongX) {
    // The far post comes first, then the near one, then the lintel across both. Posts are 2 t =
    // 0.13 wide, so the opening measures 2 w - 4 t: with w = 0.17 it is 0.08, and at w = 0.13 it
    // closes.
    p.Box(cx + w - t * 2, cy - t, cx + w, cy + t, 0, h, c, c);
    p.Box(cx - w, cy - t, cx - w + t * 2, cy + t, 0, h, c, c);
    p.Box(cx - w - 0.02, cy - t, cx + w + 0.02, cy + t, h, h + 0.09, c.Shade(1.05), c.Shade(1.1));
  } else {
    p.Box(cx - t, cy + w - t * 2, cx + t, cy + w, 0, h, c, c);
    p.Box(cx - t, cy - w, cx + t, cy - w + t * 2, 0, h, c, c);
    p.Box(cx - t, cy - w - 0.02, cx + t, cy + w + 0.02, h, h + 0.09, c.Shade(1.05), c.Shade(1.1));
  }
}

}  // namespace

void DrawStoneAge(const BuildingKit& k, int level) {
  const IsoPainter& p = k.Iso();
  // Levels 1 to 8 have a case; all other values get the wonder.
  switch (level) {
    case 1:
      Campfire(k, 0, 0, 0.2);
      break;
    case 2:
      Tent(k, 0, 0, 0.26, 0.72);
      break;
    case 3:
      Hut(k, 0, 0, 0.26, 0.4);
      break;
    case 4:
      // A wide stone roundhouse under a low turf roof: broad and grey-green where level 3 is a
      // tall golden cone.
      StoneRoundhouse(k, 0.04, 0.04, 0.34, 0.3);
      Campfire(k, -0.3, -0.3, 0.08);
      break;
    case 5:
      // A hide-covered lodge between two standing stones and a totem pole.
      k.Menhir(0.26, 0.2, 0.09, 0.07, 0.95, k.C("rock"));
      k.Menhir(-0.3, 0.26, 0.07, 0.06, 0.7, k.C("rockLight"));
      Lodge(k, -0.04, -0.06, 0.3);
      Totem(k, 0.34, -0.3, 0.62);
      break;
    case 6:
      p.Walls(-0.36, -0.2, 0.36, 0.2, 0, 0.3, k.C("wood"));
      p.Panel(false, -0.2, -0.07, 0.07, 0, 0.24, k.C("woodDark"));
      p.GableRoof(-0.36, -0.2, 0.36, 0.2, 0.3, 0.42, true, k.C("thatch"), k.C("wood"), 0.06);
      k.Fire(-0.4, -0.32, 0, 0.1);
      break;
    case 7: {
      Hut(k, 0.2, 0.22, 0.17, 0.32);
      const Color s = k.C("rock");
      p.Box(-0.28, -0.2, -0.18, 0.2, 0, 0.42, s, s);
      p.Box(0.08, -0.2, 0.18, 0.2, 0, 0.42, s, s);
      // The capstone starts at 0.42, where the uprights end, and extends 0.06 beyond them on every
      // side.
      p.Box(-0.34, -0.26, 0.24, 0.26, 0.42, 0.56, k.C("rockLight"), k.C("rockLight"));
      k.Menhir(-0.34, 0.34, 0.05, 0.05, 0.45, k.C("rockLight"));
      break;
    }
    case 8:
      Hut(k, 0.2, 0.2, 0.17, 0.34);
      Hut(k, -0.22, 0.22, 0.16, 0.3);
      k.Menhir(0.28, -0.22, 0.07, 0.06, 0.8, k.C("rock"));
      Campfire(k, 0.0, 0.0, 0.09);
      Hut(k, -0.16, -0.2, 0.19, 0.36);
      k.Fence(-0.44, -0.44, 0.05, 0.05, 0.12, k.C("wood"));
      break;
    default: {
      // The wonder: a great ring of trilithons around a sun altar.
      const Color s = k.C("rockLight");
      Trilithon(k, 0.0, 0.38, 0.17, 0.46, true, s);
      Trilithon(k, 0.38, 0.0, 0.17, 0.46, false, s);
      k.Menhir(0.3, 0.3, 0.06, 0.06, 0.36, k.C("rock"));
      Trilithon(k, -0.38, 0.0, 0.17, 0.46, false, s);
      // The altar has to come between the far and the near stones. Its top is at 0.12, the height
      // at which the fire starts.
      p.Cylinder(0, 0, 0.13, 0, 0.12, k.C("rock"), k.C("gold"));
      k.Fire(0, 0, 0.12, 0.16);
      Trilithon(k, 0.0, -0.38, 0.17, 0.46, true, s);
      k.Menhir(-0.32, -0.32, 0.06, 0.06, 0.34, k.C("rock"));
      break;
    }
  }
}

}  // namespace artgen
