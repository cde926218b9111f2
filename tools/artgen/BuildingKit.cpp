/*
 * Draws reusable building parts with the painter in iso_, taking ground positions as x and y and
 * height as z. Solid parts are passed to it as boxes, cylinders, cones and faces, while flat or
 * curved details are projected to screen points and traced directly with cairo. What is drawn
 * later covers what is there, so parts with larger x + y must come first, both inside a method and
 * in the order the caller uses them. The sides that face the viewer are those at the smaller x and
 * the smaller y, and wall details go there. The cairo context is shared, so changes to its
 * transform or fill rule are put back before a method returns.
 */
#include "BuildingKit.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Lines the four edges of a rectangle with blocks 0.07 wide and gaps just as wide. Spacing is
// counted from the x1 or y1 end, so a length that does not fit the pattern leaves its remainder at
// the near end.
void BuildingKit::Crenels(double x0, double y0, double x1, double y1, double z, double h, const Color& c) const {
  const double size = 0.07;
  // Back edges first so the front merlons overlap them.
  for (double x = x1 - size; x >= x0 - 1e-6; x -= size * 2) iso_.Box(x, y1 - size, x + size, y1, z, z + h, c, c);
  // Starts one block further along because the far corner was already drawn by the loop above.
  for (double y = y1 - size * 3; y >= y0 - 1e-6; y -= size * 2) iso_.Box(x1 - size, y, x1, y + size, z, z + h, c, c);
  for (double y = y1 - size; y >= y0 - 1e-6; y -= size * 2) iso_.Box(x0, y, x0 + size, y + size, z, z + h, c, c);
  for (double x = x1 - size; x >= x0 - 1e-6; x -= size * 2) iso_.Box(x, y0, x + size, y0 + size, z, z + h, c, c);
}

// Spreads n columns from point a to point b, both ends included. Base and capital take 0.03 each,
// so z1 - z0 must be more than 0.06 to leave room for a shaft.
void BuildingKit::Columns(double ax, double ay, double bx, double by, int n, double r, double z0, double z1,
                          const Color& c) const {
  // Columns further back (larger x + y) are drawn first.
  const bool reverse = (bx + by) > (ax + ay);
  for (int k = 0; k < n; ++k) {
    const int i = reverse ? n - 1 - k : k;
    // A lone column stands in the middle, which also avoids dividing by n - 1 = 0; three columns
    // get t = 0, 0.5 and 1.
    const double t = n == 1 ? 0.5 : static_cast<double>(i) / (n - 1);
    const double x = ax + (bx - ax) * t;
    const double y = ay + (by - ay) * t;
    iso_.Box(x - r * 1.4, y - r * 1.4, x + r * 1.4, y + r * 1.4, z0, z0 + 0.03, c, c);
    iso_.Cylinder(x, y, r, z0 + 0.03, z1 - 0.03, c, c);
    iso_.Box(x - r * 1.4, y - r * 1.4, x + r * 1.4, y + r * 1.4, z1 - 0.03, z1, c, c);
  }
}

// Stacks boxes, each inset by `shrink` more on all four sides, and returns the height of the top
// so the caller can build on it. Three steps of 0.1 from 0 return 0.3, and a count of 0 returns
// z0. The rectangle must be wider than twice the last inset.
double BuildingKit::Steps(double x0, double y0, double x1, double y1, double z0, int count, double stepH,
                          double shrink, const Color& side, const Color& top) const {
  double z = z0;
  for (int i = 0; i < count; ++i) {
    const double in = shrink * i;
    iso_.Box(x0 + in, y0 + in, x1 - in, y1 - in, z, z + stepH, side, top);
    z += stepH;
  }
  return z;
}

void BuildingKit::Chimney(double cx, double cy, double z0, double h, double w, const Color& c, bool smoke) const {
  iso_.Box(cx - w, cy - w, cx + w, cy + w, z0, z0 + h, c, c.Shade(0.6));
  iso_.Box(cx - w * 1.25, cy - w * 1.25, cx + w * 1.25, cy + w * 1.25, z0 + h, z0 + h + 0.04, c.Shade(0.85),
           C("soot"));
  if (smoke) iso_.Smoke(cx, cy, z0 + h + 0.1, 0.12);
}

// The body takes 72% of h and the nose cone the other 28%, so the tip ends at z0 + h. The fins are
// flat screen shapes drawn first, so that the body hides their inner edges.
void BuildingKit::Rocket(double cx, double cy, double z0, double r, double h, const Color& body, const Color& nose,
                         const Color& fins) const {
  const IsoPainter& p = iso_;
  const Point base = p.Project({cx, cy, z0});
  const double u = p.PixelsPerUnit() * 1.414 * r;
  cairo_t* cr = p.Cv().Cr();
  // Fins behind and beside the body.
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    // Height becomes pixels through 172, the same number as the default heightScale, so the fins
    // join the body at 28% of h.
    cairo_move_to(cr, base.x + side * u * 0.6, base.y - h * 172 * p.Scale() * 0.28);
    cairo_line_to(cr, base.x + side * u * 1.9, base.y + u * 0.25);
    cairo_line_to(cr, base.x + side * u * 1.7, base.y + u * 0.55);
    cairo_line_to(cr, base.x + side * u * 0.6, base.y + u * 0.2);
    cairo_close_path(cr);
    p.Cv().FillVertical(fins.Shade(1.1), fins.Shade(0.8), base.y - h * 50, base.y + u, true);
    p.Cv().Stroke(fins.Darken(0.55), p.LineWidth());
  }
  p.Cylinder(cx, cy, r, z0, z0 + h * 0.72, body, body);
  // The band is 1% wider than the body so that it covers the body's outline; it sits above the
  // porthole.
  p.Cylinder(cx, cy, r * 1.01, z0 + h * 0.5, z0 + h * 0.56, nose, nose);
  // A porthole.
  const Point w = p.Project({cx - r * 0.7, cy - r * 0.7, z0 + h * 0.4});
  p.Cv().PathEllipse(w.x, w.y, u * 0.28, u * 0.28);
  p.Cv().FillRadial(Rgb(220, 250, 255), Rgb(60, 140, 200), w.x - 2, w.y - 2, u * 0.3, true);
  p.Cv().Stroke(body.Darken(0.6), p.LineWidth());
  p.Cone(cx, cy, r, z0 + h * 0.72, h * 0.28, nose);
}

// A short mast carries a tilted ellipse. From the translate on, coordinates are relative to the
// dish centre and turn with it, so the rim, hollow, arm and lamp keep their places when the angle
// changes.
void BuildingKit::Dish(double cx, double cy, double z0, double size, const Color& c) const {
  const IsoPainter& p = iso_;
  p.Cylinder(cx, cy, size * 0.12, z0, z0 + size * 0.6, C("alloy"), C("alloy"));
  const Point m = p.Project({cx, cy, z0 + size * 0.75});
  const double rx = size * p.PixelsPerUnit() * 0.95;
  cairo_t* cr = p.Cv().Cr();
  cairo_save(cr);
  cairo_translate(cr, m.x, m.y);
  cairo_rotate(cr, -0.55);
  p.Cv().PathEllipse(0, 0, rx, rx * 0.45);
  p.Cv().FillRadial(c.Shade(1.15), c.Shade(0.75), -rx * 0.3, -rx * 0.1, rx * 1.3, true);
  p.Cv().Stroke(c.Darken(0.55), p.LineWidth());
  p.Cv().PathEllipse(0, 0, rx * 0.62, rx * 0.26);
  p.Cv().Fill(c.Shade(0.85));
  cairo_new_path(cr);
  // The arm runs from the centre to well outside the rim, which is only 0.45 rx high; the lamp at
  // its end has a fixed size whatever the dish size.
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, -rx * 0.15, -rx * 0.7);
  p.Cv().Stroke(c.Darken(0.5), p.LineWidth());
  p.Cv().PathEllipse(-rx * 0.15, -rx * 0.7, 4, 4);
  p.Cv().Fill(C("neon"));
  cairo_restore(cr);
}

// Paints a glowing disc, then a band over its edge from 0.8 to 1 of the radius, and last eight
// lamps. The ring faces the viewer as an upright ellipse 1.15 times as high as wide, not projected
// onto a wall.
void BuildingKit::Ring(double cx, double cy, double z, double radius, const Color& c, const Color& glow) const {
  const IsoPainter& p = iso_;
  const Point m = p.Project({cx, cy, z});
  const double rx = radius * p.PixelsPerUnit();
  const double ry = rx * 1.15;
  p.Cv().PathEllipse(m.x, m.y, rx * 0.8, ry * 0.8);
  p.Cv().FillRadial(glow.WithAlpha(0.9), glow.WithAlpha(0.15), m.x, m.y, rx);
  cairo_t* cr = p.Cv().Cr();
  cairo_new_path(cr);
  p.Cv().PathEllipse(m.x, m.y, rx, ry);
  // Without a new sub-path cairo would join the outer ellipse to the start of the inner one with a
  // straight line.
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, m.x, m.y);
  cairo_scale(cr, rx * 0.8, ry * 0.8);
  cairo_arc_negative(cr, 0, 0, 1, 2 * M_PI, 0);
  cairo_restore(cr);
  // The even-odd rule leaves the inner ellipse open, so the glow painted before shows through.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  p.Cv().FillRadial(c.Shade(1.2), c.Shade(0.7), m.x - rx * 0.4, m.y - ry * 0.4, rx * 1.6, true);
  // The fill rule stays set on the shared context, so it goes back to cairo's default for whatever
  // is drawn next.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  p.Cv().Stroke(c.Darken(0.55), p.LineWidth());
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    // 0.9 is the middle of the band, halfway between its edges at 0.8 and 1.
    p.Cv().PathEllipse(m.x + std::cos(a) * rx * 0.9, m.y + std::sin(a) * ry * 0.9, 4, 4);
    p.Cv().Fill(glow);
  }
}

// Draws a four-legged tower tapering from half-width `base` to `top`. `passes` is a bit mask: 1
// draws the back legs and bracing, 2 the front ones, 3 both. Two calls with 1 and 2 let other
// parts be drawn in between, so that they appear inside the tower.
void BuildingKit::Lattice(double cx, double cy, double base, double top, double z0, double h, const Color& c,
                          int passes) const {
  const IsoPainter& p = iso_;
  cairo_t* cr = p.Cv().Cr();
  // Corners are numbered around the square: 0 is nearest the viewer, 1 has the larger x, 2 is
  // farthest and 3 has the larger y.
  auto corner = [&](int i, double t) {
    const double s = base + (top - base) * t;
    const double dx = (i == 1 || i == 2) ? s : -s;
    const double dy = (i >= 2) ? s : -s;
    return p.Project({cx + dx, cy + dy, z0 + h * t});
  };
  constexpr int kSegments = 7;
  const Color dark = c.Darken(0.35);
  // Back legs first (thinner, darker), then the front ones.
  for (int pass = 0; pass < 2; ++pass) {
    if ((passes & (1 << pass)) == 0) continue;
    const int legs[2][2] = {{2, 3}, {1, 0}};
    for (int leg : legs[pass]) {
      cairo_new_path(cr);
      const Point a = corner(leg, 0);
      cairo_move_to(cr, a.x, a.y);
      for (int k = 1; k <= kSegments; ++k) {
        const double t = static_cast<double>(k) / kSegments;
        // Width and height both follow this value, so the legs stay straight and only the spacing
        // changes. Of seven segments the lowest takes about 9% of h and the highest about 19%.
        const Point b = corner(leg, t * t * 0.4 + t * 0.6);
        cairo_line_to(cr, b.x, b.y);
      }
      p.Cv().Stroke(pass == 0 ? dark : c, p.LineWidth() * (pass == 0 ? 1.6 : 2.4));
    }
    // Cross bracing between neighbouring legs.
    for (int k = 0; k < kSegments; ++k) {
      const double t0 = static_cast<double>(k) / kSegments;
      const double t1 = static_cast<double>(k + 1) / kSegments;
      // The same formula as for the legs, so the braces meet them at the joints; a change to one
      // must be made to both.
      const double e0 = t0 * t0 * 0.4 + t0 * 0.6;
      const double e1 = t1 * t1 * 0.4 + t1 * 0.6;
      const int pairs[2][2][2] = {{{3, 2}, {2, 1}}, {{0, 1}, {3, 0}}};
      // Each cell gets two crossing diagonals and its lower rail. The rail above belongs to the
      // next cell, so the very top has none.
      for (const auto& pr : pairs[pass]) {
        const Point a = corner(pr[0], e0);
        const Point b = corner(pr[1], e1);
        const Point d = corner(pr[1], e0);
        const Point e = corner(pr[0], e1);
        cairo_new_path(cr);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_move_to(cr, d.x, d.y);
        cairo_line_to(cr, e.x, e.y);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, d.x, d.y);
        p.Cv().Stroke(pass == 0 ? dark : c.Shade(0.9), p.LineWidth() * 0.9);
      }
    }
  }
}

// `w` is half the width at the foot, narrowing to 65% at h. Only the two faces towards the viewer
// are drawn, and the tip adds another 1.6 w above h.
void BuildingKit::Obelisk(double cx, double cy, double w, double h, const Color& c, const Color& tip) const {
  const double t = w * 0.65;
  iso_.Face({{cx - w, cy + w, 0}, {cx - w, cy - w, 0}, {cx - t, cy - t, h}, {cx - t, cy + t, h}}, c, FaceKind::Left);
  iso_.Face({{cx - w, cy - w, 0}, {cx + w, cy - w, 0}, {cx + t, cy - t, h}, {cx - t, cy - t, h}}, c, FaceKind::Right);
  iso_.Pyramid(cx - t, cy - t, cx + t, cy + t, h, w * 1.6, tip);
  // Carved signs down the front.
  for (int i = 0; i < 4; ++i) {
    // The four signs start at 0.25, 0.40, 0.55 and 0.70 of h and are 0.07 h high, so the last ends
    // at 0.77 h, below the tip.
    const double z = h * (0.25 + 0.15 * i);
    iso_.Panel(false, cy - w * 0.9 + 0.001, cx - w * 0.3, cx + w * 0.3, z, z + h * 0.07, c.Shade(0.75), false);
  }
}

// Draws `count` dark openings on the x0 side and as many on the y0 side. They are flat shapes
// painted on the surface, so the wall has to be drawn before them.
void BuildingKit::Arches(double x0, double y0, double x1, double y1, double z0, double h, int count,
                         const Color& dark) const {
  for (int face = 0; face < 2; ++face) {
    const bool alongY = face == 0;
    const double a0 = alongY ? y0 : x0;
    const double a1 = alongY ? y1 : x1;
    const double fixed = alongY ? x0 : y0;
    const double step = (a1 - a0) / count;
    for (int i = 0; i < count; ++i) {
      // An opening takes the middle 60% of its bay: on a wall from 0 to 1 with two arches, the
      // first runs from 0.1 to 0.4.
      const double a = a0 + step * (i + 0.2);
      const double b = a0 + step * (i + 0.8);
      const int n = 10;
      std::vector<P3> pts;
      auto at = [&](double u, double z) { return alongY ? P3{fixed, u, z} : P3{u, fixed, z}; };
      // The outline goes along the foot from b to a, then over the arch from a back to b. The
      // sides are straight up to 70% of h and the curve fills the remaining 30%.
      pts.push_back(at(b, z0));
      pts.push_back(at(a, z0));
      for (int k = 0; k <= n; ++k) {
        const double ang = M_PI - M_PI * k / n;
        const double u = (a + b) / 2 + std::cos(ang) * (b - a) / 2;
        const double z = z0 + h * 0.7 + std::sin(ang) * h * 0.3;
        pts.push_back(at(u, z));
      }
      std::vector<Point> scr;
      for (const P3& q : pts) scr.push_back(iso_.Project(q));
      iso_.Cv().PathPolygon(scr);
      iso_.Cv().Fill(dark, true);
      iso_.Cv().Stroke(dark.Darken(0.5), iso_.LineWidth() * 0.7);
    }
  }
}

// Fences only the two sides towards the viewer, standing on the ground at z = 0. Rails are drawn
// after the posts of their side, so they cross in front of them.
void BuildingKit::Fence(double x0, double y0, double x1, double y1, double h, const Color& c) const {
  cairo_t* cr = iso_.Cv().Cr();
  auto post = [&](double x, double y) {
    const Point a = iso_.Project({x, y, 0});
    const Point b = iso_.Project({x, y, h});
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    iso_.Cv().Stroke(c.Darken(0.3), iso_.LineWidth() * 2.2);
  };
  auto rail = [&](double ax, double ay, double bx, double by) {
    for (double z : {h * 0.45, h * 0.85}) {
      const Point a = iso_.Project({ax, ay, z});
      const Point b = iso_.Project({bx, by, z});
      cairo_new_path(cr);
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
      iso_.Cv().Stroke(c, iso_.LineWidth() * 1.4);
    }
  };
  const int n = 5;
  for (int i = 0; i <= n; ++i) post(x0, y1 - (y1 - y0) * i / n);
  rail(x0, y1, x0, y0);
  // Starts at 1 because the corner post at x0, y0 was set by the first side, which makes 11 posts
  // in all.
  for (int i = 1; i <= n; ++i) post(x0 + (x1 - x0) * i / n, y0);
  rail(x0, y0, x1, y0);
}

// The flame stands on the projected point, about as wide as u and 1.5 u high. The inner layer is
// the same shape at 55%, scaled about that point, so both share one foot.
void BuildingKit::Fire(double cx, double cy, double z, double size) const {
  const Point b = iso_.Project({cx, cy, z});
  const double u = size * iso_.PixelsPerUnit();
  cairo_t* cr = iso_.Cv().Cr();
  const Color outer = Rgb(255, 140, 40);
  const Color inner = Rgb(255, 230, 110);
  for (int layer = 0; layer < 2; ++layer) {
    const double k = layer == 0 ? 1.0 : 0.55;
    cairo_new_path(cr);
    cairo_move_to(cr, b.x - u * 0.5 * k, b.y);
    cairo_curve_to(cr, b.x - u * 0.6 * k, b.y - u * 0.6 * k, b.x - u * 0.1 * k, b.y - u * 0.8 * k, b.x,
                   b.y - u * 1.5 * k);
    cairo_curve_to(cr, b.x + u * 0.15 * k, b.y - u * 0.8 * k, b.x + u * 0.6 * k, b.y - u * 0.7 * k,
                   b.x + u * 0.5 * k, b.y);
    cairo_close_path(cr);
    if (layer == 0) {
      iso_.Cv().FillVertical(Rgb(255, 200, 80), outer, b.y - u * 1.5, b.y, true);
      iso_.Cv().Stroke(Rgb(190, 80, 30), iso_.LineWidth() * 0.8);
    } else {
      iso_.Cv().Fill(inner);
    }
  }
}

// Draws a dial with two hands on a wall. With alongY the wall is x = fixed and `a` is a y
// position; otherwise the wall is y = fixed and `a` is an x position. Heights are stretched by
// 1.2.
void BuildingKit::Disc(bool alongY, double fixed, double a, double z, double radius, const Color& c) const {
  std::vector<Point> pts;
  for (int i = 0; i < 24; ++i) {
    const double ang = i * 2 * M_PI / 24;
    const double u = a + std::cos(ang) * radius;
    const double zz = z + std::sin(ang) * radius * 1.2;
    pts.push_back(iso_.Project(alongY ? P3{fixed, u, zz} : P3{u, fixed, zz}));
  }
  iso_.Cv().PathPolygon(pts);
  iso_.Cv().Fill(c, true);
  iso_.Cv().Stroke(c.Darken(0.6), iso_.LineWidth() * 0.8);
  const Point m = iso_.Project(alongY ? P3{fixed, a, z} : P3{a, fixed, z});
  const Point h = iso_.Project(alongY ? P3{fixed, a, z + radius * 0.8} : P3{a, fixed, z + radius * 0.8});
  // The sign differs because smaller y on one wall and larger x on the other both lead to the
  // right on screen.
  const Point r = iso_.Project(alongY ? P3{fixed, a - radius * 0.6, z} : P3{a + radius * 0.6, fixed, z});
  cairo_t* cr = iso_.Cv().Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, h.x, h.y);
  cairo_line_to(cr, m.x, m.y);
  cairo_line_to(cr, r.x, r.y);
  iso_.Cv().Stroke(c.Darken(0.7), iso_.LineWidth() * 0.8);
}

// Builds the window from the outside in: gold rim, blue glass at 78% of the radius, coloured
// panes, then spokes and hub on top. `alongY`, `fixed` and `a` place it as in Disc, with the same
// 1.2 stretch in height.
void BuildingKit::RoseWindow(bool alongY, double fixed, double a, double z, double radius) const {
  auto ring = [&](double r) {
    std::vector<Point> pts;
    for (int i = 0; i < 32; ++i) {
      const double ang = i * 2 * M_PI / 32;
      const double u = a + std::cos(ang) * r;
      const double zz = z + std::sin(ang) * r * 1.2;
      pts.push_back(iso_.Project(alongY ? P3{fixed, u, zz} : P3{u, fixed, zz}));
    }
    return pts;
  };
  iso_.Cv().PathPolygon(ring(radius));
  iso_.Cv().Fill(C("gold"), true);
  iso_.Cv().Stroke(C("gold").Darken(0.6), iso_.LineWidth() * 0.8);
  iso_.Cv().PathPolygon(ring(radius * 0.78));
  iso_.Cv().Fill(Rgb(70, 110, 200), true);
  cairo_t* cr = iso_.Cv().Cr();
  // Coloured panes between the spokes.
  const Color panes[3] = {Rgb(220, 70, 70), Rgb(250, 200, 70), Rgb(90, 180, 120)};
  for (int i = 0; i < 8; ++i) {
    // The half step puts panes at 22.5, 67.5 degrees and so on, between spokes at multiples of 45.
    // Cycling three colours over eight panes still leaves no two neighbours alike.
    const double ang = (i + 0.5) * M_PI / 4;
    const double u = a + std::cos(ang) * radius * 0.5;
    const double zz = z + std::sin(ang) * radius * 0.6;
    const Point q = iso_.Project(alongY ? P3{fixed, u, zz} : P3{u, fixed, zz});
    iso_.Cv().PathEllipse(q.x, q.y, radius * iso_.PixelsPerUnit() * 0.18, radius * iso_.PixelsPerUnit() * 0.22);
    iso_.Cv().Fill(panes[i % 3]);
  }
  const Point m = iso_.Project(alongY ? P3{fixed, a, z} : P3{a, fixed, z});
  for (int i = 0; i < 8; ++i) {
    const double ang = i * M_PI / 4;
    const double u = a + std::cos(ang) * radius * 0.78;
    // 0.94 is 0.78 * 1.2 rounded, so the spokes end at the edge of the glass.
    const double zz = z + std::sin(ang) * radius * 0.94;
    const Point q = iso_.Project(alongY ? P3{fixed, u, zz} : P3{u, fixed, zz});
    cairo_new_path(cr);
    cairo_move_to(cr, m.x, m.y);
    cairo_line_to(cr, q.x, q.y);
    iso_.Cv().Stroke(C("gold").Darken(0.3), iso_.LineWidth() * 0.7);
  }
  iso_.Cv().PathEllipse(m.x, m.y, radius * iso_.PixelsPerUnit() * 0.12, radius * iso_.PixelsPerUnit() * 0.14);
  iso_.Cv().Fill(C("gold"));
}

// Paints a door with a rounded top on a round wall of radius r. 0.7071 is the cosine of 45
// degrees, which gives the wall point nearest the viewer; the door is drawn flat on the screen
// there.
void BuildingKit::RoundDoor(double cx, double cy, double r, double h, const Color& c) const {
  const Point b = iso_.Project({cx - r * 0.7071, cy - r * 0.7071, 0});
  const double w = r * iso_.PixelsPerUnit() * 0.55;
  const double hh = h * 172 * iso_.Scale();
  cairo_t* cr = iso_.Cv().Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, b.x - w, b.y);
  // The straight sides stop one half-width below the top and the half circle adds it back, so the
  // whole door is hh high. hh has to exceed w for the sides to rise at all.
  cairo_line_to(cr, b.x - w, b.y - hh + w);
  cairo_arc(cr, b.x, b.y - hh + w, w, M_PI, 2 * M_PI);
  cairo_line_to(cr, b.x + w, b.y);
  cairo_close_path(cr);
  iso_.Cv().FillVertical(c.Shade(0.7), c, b.y - hh, b.y, true);
  iso_.Cv().Stroke(c.Darken(0.5), iso_.LineWidth() * 0.8);
}

// `w` and `d` are half sizes in x and y, and the stone narrows to 80% at the top. Only the two
// front faces and the top are drawn.
void BuildingKit::Menhir(double cx, double cy, double w, double d, double h, const Color& c) const {
  const double t = 0.8;
  iso_.Face({{cx - w, cy + d, 0}, {cx - w, cy - d, 0}, {cx - w * t, cy - d * t, h}, {cx - w * t, cy + d * t, h}}, c,
            FaceKind::Left);
  iso_.Face({{cx - w, cy - d, 0}, {cx + w, cy - d, 0}, {cx + w * t, cy - d * t, h}, {cx - w * t, cy - d * t, h}}, c,
            FaceKind::Right);
  // The back corner is 0.05 higher and pulled further in than the other three, which gives the top
  // an uneven slope.
  iso_.Face({{cx - w * t, cy - d * t, h}, {cx + w * t, cy - d * t, h}, {cx + w * t * 0.6, cy + d * t * 0.6, h + 0.05},
             {cx - w * t, cy + d * t, h}},
            c, FaceKind::Top);
}

void BuildingKit::EasternRoof(double x0, double y0, double x1, double y1, double z, double h, const Color& roof,
                              const Color& trim) const {
  // Eastern roofs are low and wide: the walls and pillars below stay in view.
  h *= 0.62;
  // h has already been reduced here, so a height of 0.5 gives a roof of 0.31, and the ornament
  // below uses the same reduced value.
  iso_.HipRoof(x0, y0, x1, y1, z, h, roof, 0.07, 0.06);
  // Upturned tips at the three visible corners and a ridge ornament.
  cairo_t* cr = iso_.Cv().Cr();
  // Repeats the 0.07 given to HipRoof, as the tip heights repeat its 0.06, so the tips have to be
  // changed along with that call.
  const double o = 0.07;
  const P3 tips[3] = {{x0 - o, y1 + o, z + 0.06 * 0.6}, {x0 - o, y0 - o, z + 0.06}, {x1 + o, y0 - o, z + 0.06 * 0.6}};
  // The sign bends the tips outwards, left at the first corner and right at the last; 0 makes the
  // middle one point straight up.
  const double dirs[3] = {-1.0, 0.0, 1.0};
  for (int i = 0; i < 3; ++i) {
    const Point p = iso_.Project(tips[i]);
    const double u = iso_.PixelsPerUnit() * 0.07;
    const double dir = dirs[i];
    cairo_new_path(cr);
    cairo_move_to(cr, p.x - u * 0.6, p.y + u * 0.2);
    cairo_curve_to(cr, p.x, p.y + u * 0.3, p.x + dir * u * 0.9, p.y - u * 0.2, p.x + dir * u * 1.3, p.y - u * 1.1);
    cairo_curve_to(cr, p.x + dir * u * 0.6, p.y - u * 0.5, p.x, p.y - u * 0.4, p.x + u * 0.6, p.y - u * 0.2);
    cairo_close_path(cr);
    iso_.Cv().Fill(trim, true);
    iso_.Cv().Stroke(trim.Darken(0.55), iso_.LineWidth() * 0.7);
  }
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2;
  const Point top = iso_.Project({cx, cy, z + h});
  const double u = iso_.PixelsPerUnit() * 0.05;
  // The centre lies one radius above the projected ridge point, so the ball rests on the roof.
  iso_.Cv().PathEllipse(top.x, top.y - u, u, u);
  iso_.Cv().Fill(trim, true);
  iso_.Cv().Stroke(trim.Darken(0.55), iso_.LineWidth() * 0.7);
}

}  // namespace artgen
