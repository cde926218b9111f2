/*
 * Draws the Egyptian buildings, one picture per level, from simple solids placed around 0,0 on the
 * ground. DrawEgyptAge picks the level and either calls the solid primitives directly or goes
 * through the local helpers for houses, palms, gateways, the sphinx and pyramids. The walls in
 * view are those at the low x and low y ends. Cairo paints later shapes over earlier ones, so
 * parts further back (higher x and y) have to be drawn before those in front of them.
 */
#include <cmath>

#include "AgeBuildings.h"

namespace artgen {
namespace {

// Door and window have fixed widths and sit at the middle of their walls, while their heights
// follow h: with h = 0.22 the door reaches 0.132 and the window runs from 0.121 to 0.176.
void MudHouse(const BuildingKit& k, double x0, double y0, double x1, double y1, double h) {
  const IsoPainter& p = k.Iso();
  p.Box(x0, y0, x1, y1, 0, h, k.C("mudbrick"), k.C("sandstone"));
  p.Panel(false, y0, (x0 + x1) / 2 - 0.04, (x0 + x1) / 2 + 0.04, 0, h * 0.6, k.C("woodDark"));
  p.Panel(true, x0, (y0 + y1) / 2 - 0.03, (y0 + y1) / 2 + 0.03, h * 0.55, h * 0.8, k.C("woodDark"));
  // A parapet on the front edge alone raises that side to h + 0.03.
  p.Box(x0, y0, x1, y0 + 0.03, h, h + 0.03, k.C("mudbrick"), k.C("sandstone"));
}

void Palm(const BuildingKit& k, double cx, double cy, double h) {
  const IsoPainter& p = k.Iso();
  p.Cylinder(cx, cy, 0.018, 0, h, k.C("wood"), k.C("wood"));
  const Point top = p.Project({cx, cy, h});
  cairo_t* cr = p.Cv().Cr();
  for (int i = 0; i < 6; ++i) {
    // Six fronds 60 degrees apart, drawn straight on the canvas around the projected trunk top.
    // The 0.45 flattens the ring for the slanted view and the 10 lets the tips droop, as y grows
    // downwards. For i = 0 at a scale of 1 the tip lands about 47 right of and 14 below the top.
    const double a = i * M_PI / 3 + 0.2;
    const double len = 48 * p.Scale();
    const double ex = top.x + std::cos(a) * len;
    const double ey = top.y + std::sin(a) * len * 0.45 + 10;
    cairo_new_path(cr);
    cairo_move_to(cr, top.x, top.y);
    cairo_curve_to(cr, top.x + std::cos(a) * len * 0.5, top.y - 18, ex, ey - 16, ex, ey);
    cairo_curve_to(cr, ex - std::cos(a) * 8, ey - 6, top.x + std::cos(a) * len * 0.4, top.y - 4, top.x, top.y + 4);
    cairo_close_path(cr);
    // The true keeps the path, so the Stroke below can outline the same frond.
    p.Cv().Fill(k.C("palm"), true);
    p.Cv().Stroke(k.C("palm").Darken(0.5), p.LineWidth() * 0.7);
  }
}

// A temple gateway: two battered towers and a lintel.
void Pylon(const BuildingKit& k, double cx, double cy, double w, double h) {
  const IsoPainter& p = k.Iso();
  const Color s = k.C("sandstone");
  // The tower at higher x goes first because the nearer one overlaps it. Each is 0.64 w wide and
  // they share a strip of 0.04 w: with cx = 0 and w = 0.5 they span -0.01 to 0.31 and -0.31 to
  // 0.01.
  for (double side : {1.0, -1.0}) {
    const double x0 = cx + side * w * 0.3 - w * 0.32;
    const double x1 = x0 + w * 0.64;
    const double t = 0.03;
    p.Face({{x0, cy + 0.12, 0}, {x0, cy - 0.12, 0}, {x0 + t, cy - 0.12 + t, h}, {x0 + t, cy + 0.12 - t, h}}, s,
           FaceKind::Left);
    p.Face({{x0, cy - 0.12, 0}, {x1, cy - 0.12, 0}, {x1 - t, cy - 0.12 + t, h}, {x0 + t, cy - 0.12 + t, h}}, s,
           FaceKind::Right);
    p.Face({{x0 + t, cy - 0.12 + t, h}, {x1 - t, cy - 0.12 + t, h}, {x1 - t, cy + 0.12 - t, h}, {x0 + t, cy + 0.12 - t, h}},
           s, FaceKind::Top);
    p.Panel(false, cy - 0.12 + 0.012, x0 + 0.05, x1 - 0.05, h * 0.55, h * 0.8, k.C("lapis"), false);
  }
}

void Sphinx(const BuildingKit& k, double cx, double cy, double s) {
  const IsoPainter& p = k.Iso();
  const Color c = k.C("limestone").Shade(0.95);
  p.Box(cx - 0.3 * s, cy - 0.1 * s, cx + 0.3 * s, cy + 0.1 * s, 0, 0.06 * s, k.C("sandstone"), k.C("sandstone"));
  p.Box(cx - 0.1 * s, cy - 0.08 * s, cx + 0.26 * s, cy + 0.08 * s, 0.06 * s, 0.2 * s, c, c);
  p.Box(cx - 0.26 * s, cy - 0.09 * s, cx - 0.06 * s, cy + 0.09 * s, 0.06 * s, 0.3 * s, c, c);
  p.Box(cx - 0.28 * s, cy - 0.06 * s, cx - 0.14 * s, cy + 0.06 * s, 0.3 * s, 0.45 * s, c, c);
  // Starts below the top of the head and is 0.02 s wider on each side, so it wraps the head
  // instead of resting on it.
  p.Box(cx - 0.3 * s, cy - 0.08 * s, cx - 0.12 * s, cy + 0.08 * s, 0.38 * s, 0.46 * s, k.C("lapis"), k.C("gold"));
  p.Box(cx - 0.4 * s, cy - 0.1 * s, cx - 0.26 * s, cy - 0.04 * s, 0.06 * s, 0.1 * s, c, c);
  p.Box(cx - 0.4 * s, cy + 0.04 * s, cx - 0.26 * s, cy + 0.1 * s, 0.06 * s, 0.1 * s, c, c);
}

void Pyramid(const BuildingKit& k, double r, double h, bool stepped, const Color& cap) {
  const IsoPainter& p = k.Iso();
  if (stepped) {
    // Five steps of h / 5 add up to the full height; cap is not used here. Dividing r by 5.5 keeps
    // the insets short of the centre: for r = 0.36 five of them take up about 0.33.
    k.Steps(-r, -r, r, r, 0, 5, h / 5, r / 5.5, k.C("sandstone"), k.C("limestone"));
    return;
  }
  p.Pyramid(-r, -r, r, r, 0, h, k.C("limestone"));
  // Courses of stone across the two faces in view.
  cairo_t* cr = p.Cv().Cr();
  for (int i = 1; i <= 6; ++i) {
    // At height h * t the half-width has shrunk to r * (1 - t), which keeps the line on the slope.
    // The last line is at t = 0.75, just under the cap at 0.8.
    const double t = i / 8.0;
    if (p.Winter() && t > 0.34) break;  // the snow cap covers the upper courses
    const Point a = p.Project({-r * (1 - t), r * (1 - t), h * t});
    const Point b = p.Project({-r * (1 - t), -r * (1 - t), h * t});
    const Point c = p.Project({r * (1 - t), -r * (1 - t), h * t});
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    p.Cv().Stroke(k.C("sandstone").Darken(0.25).WithAlpha(0.45), 1.6);
  }
  // The cap continues the slope of the body. For r = 0.4 and h = 1.12 it starts at 0.896 with
  // half-width 0.08, and its tip is again at 1.12.
  const double f = 0.2;
  p.Pyramid(-r * f, -r * f, r * f, r * f, h * (1 - f), h * f, cap);
}

}  // namespace

// Levels 1 to 15 have their own case; any other value, zero and negatives included, gets the
// wonder.
void DrawEgyptAge(const BuildingKit& k, int level) {
  const IsoPainter& p = k.Iso();
  switch (level) {
    case 1:
      MudHouse(k, -0.16, -0.14, 0.16, 0.14, 0.22);
      break;
    case 2:
      MudHouse(k, -0.24, -0.2, 0.24, 0.2, 0.3);
      p.Box(0.04, 0.02, 0.24, 0.2, 0.3, 0.44, k.C("mudbrick"), k.C("sandstone"));
      break;
    case 3:
      Palm(k, 0.24, 0.22, 0.6);
      MudHouse(k, -0.26, -0.22, 0.16, 0.16, 0.32);
      break;
    case 4:
      for (const auto& c : {std::pair{0.16, 0.16}, std::pair{-0.16, 0.16}, std::pair{0.16, -0.16},
                            std::pair{-0.16, -0.16}}) {
        p.Cylinder(c.first, c.second, 0.12, 0, 0.18, k.C("mudbrick"), k.C("mudbrick"));
        p.Dome(c.first, c.second, 0.12, 0.18, 0.2, k.C("mudbrick").Lighten(0.1));
      }
      break;
    case 5:
      MudHouse(k, -0.3, -0.26, 0.26, 0.26, 0.52);
      p.Panel(true, -0.3, -0.2, 0.2, 0.3, 0.4, k.C("linen"), false);
      // Starts at 0.55, which is the house height of 0.52 plus the 0.03 parapet.
      p.Box(-0.04, -0.0, 0.26, 0.26, 0.55, 0.72, k.C("linen"), k.C("linen"));
      Palm(k, -0.34, 0.3, 0.5);
      break;
    case 6:
      p.Box(-0.16, -0.16, 0.16, 0.16, 0, 0.06, k.C("sandstone"), k.C("limestone"));
      k.Obelisk(0, 0, 0.07, 0.85, k.C("redOchre").Lighten(0.35), k.C("gold"));
      break;
    case 7:
      p.Box(-0.3, -0.26, 0.3, 0.26, 0, 0.06, k.C("sandstone"), k.C("limestone"));
      p.Box(-0.2, -0.16, 0.2, 0.16, 0.06, 0.4, k.C("sandstone"), k.C("limestone"));
      p.Panel(false, -0.16, -0.06, 0.06, 0.06, 0.3, k.C("soot"));
      p.Panel(false, -0.16, -0.2, 0.2, 0.33, 0.38, k.C("lapis"), false);
      Palm(k, 0.3, -0.3, 0.45);
      break;
    case 8: {
      // A seated colossus.
      const Color c = k.C("sandstone");
      p.Box(-0.2, -0.2, 0.2, 0.2, 0, 0.14, c, k.C("limestone"));
      p.Box(-0.06, -0.12, 0.14, 0.12, 0.14, 0.62, c, c);
      p.Box(-0.16, -0.12, -0.04, 0.12, 0.14, 0.34, c, c);
      p.Box(-0.02, -0.08, 0.12, 0.08, 0.62, 0.8, c, c);
      p.Box(-0.04, -0.1, 0.14, 0.1, 0.72, 0.84, k.C("lapis"), k.C("gold"));
      break;
    }
    case 9:
      k.Steps(-0.34, -0.3, 0.34, 0.3, 0, 2, 0.15, 0.06, k.C("sandstone"), k.C("limestone"));
      p.Panel(false, -0.3, -0.05, 0.05, 0, 0.12, k.C("soot"));
      break;
    case 10:
      k.Obelisk(0.3, 0.3, 0.04, 0.65, k.C("redOchre").Lighten(0.35), k.C("gold"));
      Pylon(k, 0, 0, 0.5, 0.62);
      // At this height the tower fronts have leaned back to between -0.099 and -0.095, so a front
      // at -0.1 leaves the lintel just proud of them.
      p.Box(-0.08, -0.1, 0.08, 0.1, 0.44, 0.52, k.C("sandstone"), k.C("limestone"));
      k.Obelisk(-0.36, -0.3, 0.04, 0.62, k.C("redOchre").Lighten(0.35), k.C("gold"));
      break;
    case 11: {
      p.Box(-0.4, -0.34, 0.4, 0.34, 0, 0.06, k.C("sandstone"), k.C("limestone"));
      const Color col = k.C("limestone");
      // The two back rows come before the two front ones, and the roof follows, resting on the
      // column tops at 0.6.
      k.Columns(-0.32, 0.26, 0.32, 0.26, 4, 0.04, 0.06, 0.6, col);
      k.Columns(0.32, -0.26, 0.32, 0.26, 4, 0.04, 0.06, 0.6, col);
      k.Columns(-0.32, -0.26, -0.32, 0.26, 4, 0.04, 0.06, 0.6, col);
      k.Columns(-0.32, -0.26, 0.32, -0.26, 4, 0.04, 0.06, 0.6, col);
      p.Box(-0.38, -0.32, 0.38, 0.32, 0.6, 0.7, k.C("sandstone"), k.C("limestone"));
      p.Panel(false, -0.32, -0.36, 0.36, 0.62, 0.68, k.C("lapis"), false);
      break;
    }
    case 12:
      Pyramid(k, 0.36, 0.8, true, k.C("gold"));
      break;
    case 13:
      k.Obelisk(0.28, 0.3, 0.045, 0.8, k.C("redOchre").Lighten(0.35), k.C("gold"));
      p.Box(-0.3, -0.2, 0.24, 0.3, 0, 0.46, k.C("sandstone"), k.C("limestone"));
      p.Panel(false, -0.2, -0.12, 0.06, 0, 0.32, k.C("soot"));
      p.Panel(false, -0.2, -0.3, 0.24, 0.38, 0.44, k.C("lapis"), false);
      k.Obelisk(-0.36, -0.32, 0.045, 0.8, k.C("redOchre").Lighten(0.35), k.C("gold"));
      break;
    case 14:
      Sphinx(k, 0.06, 0.0, 1.25);
      break;
    case 15:
      Pyramid(k, 0.38, 0.9, false, k.C("limestone").Shade(0.9));
      break;
    default:
      // The wonder: the great pyramid with a golden capstone and a pair of obelisks.
      Pyramid(k, 0.4, 1.12, false, k.C("gold"));
      k.Obelisk(0.12, -0.44, 0.035, 0.6, k.C("redOchre").Lighten(0.35), k.C("gold"));
      k.Obelisk(-0.44, 0.12, 0.035, 0.6, k.C("redOchre").Lighten(0.35), k.C("gold"));
      break;
  }
}

}  // namespace artgen
