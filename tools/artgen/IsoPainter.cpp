/*
 * Turns shapes given in tile coordinates into shaded, outlined cairo drawings with optional snow.
 * Flat shapes mostly go through Face, which projects the corners, picks a brightness from the face
 * kind, fills, outlines and then adds snow; round ones build their outline from scaled unit arcs
 * and add snow themselves. There is no depth test, so later calls simply cover earlier ones, and
 * the composite shapes order their parts accordingly. Drawing changes only the canvas, but it
 * depends on the current scale and line width, so those must be set first. Snow sizes and line
 * widths are in pixels and do not follow the scale.
 */
#include "IsoPainter.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// On a ground circle of radius r, both x - y and x + y peak at r times the square root of 2. The
// projected circle is therefore an ellipse with half axes of that length times halfW and halfH.
constexpr double kSqrt2 = 1.41421356237;

// Left faces get a higher factor than right ones, so light seems to come from the left. The
// horizontal gradient on round shapes follows the same rule.
double ShadeOf(FaceKind kind) {
  switch (kind) {
    case FaceKind::Top: return 1.08;
    case FaceKind::Left: return 0.93;
    case FaceKind::Right: return 0.74;
    case FaceKind::Back: return 0.62;
    case FaceKind::RoofLeft: return 1.0;
    case FaceKind::RoofRight: return 0.8;
    case FaceKind::RoofBack: return 1.06;
  }
  // Reached only by a value outside the enumerators, since each of them has its own case.
  return 1.0;
}

bool TakesSnow(FaceKind kind) {
  return kind == FaceKind::Top || kind == FaceKind::RoofLeft || kind == FaceKind::RoofRight ||
         kind == FaceKind::RoofBack;
}

Point Lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

const Color kSnowTop = Rgb(255, 255, 255);
const Color kSnowBottom = Rgb(226, 237, 248);
const Color kSnowLine = Rgb(160, 180, 205);

// Points along a→b with scalloped bumps hanging below the line, for the lower edge of snow.
std::vector<Point> Scallops(Point a, Point b, double amplitude) {
  std::vector<Point> out;
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  // One bump per 24 pixels, but at least two, so a very short edge still gets a wavy line. An edge
  // of 100 pixels gives 4 bumps and, at 8 steps each, 33 points.
  const int bumps = std::max(2, static_cast<int>(len / 24.0));
  const int steps = bumps * 8;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    Point p = Lerp(a, b, t);
    // Screen y grows downwards, so adding makes the bumps hang. The sine is zero at both ends,
    // which keeps the curve joined to a and b.
    p.y += amplitude * std::fabs(std::sin(t * bumps * M_PI));
    out.push_back(p);
  }
  return out;
}

}  // namespace

// The canvas is held by reference and must outlive the painter.
IsoPainter::IsoPainter(const Canvas& canvas, Point ground, double halfW, double halfH, double zScale, bool winter)
    : canvas_(canvas), ground_(ground), halfW_(halfW), halfH_(halfH), zScale_(zScale), winter_(winter) {}

// Height only moves a point up the screen and never sideways, which the round shapes rely on. With
// halfW 100, halfH 50, zScale 80 and scale 1, the point (0.5, 0.1, 0.25) lands 40 pixels right of
// the ground point and 30 + 20 = 50 above it.
Point IsoPainter::Project(const P3& p) const {
  return {ground_.x + (p.x - p.y) * halfW_ * scale_,
          ground_.y - (p.x + p.y) * halfH_ * scale_ - p.z * zScale_ * scale_};
}

// The gradient spans the polygon's own screen height, so a face shows the full range of shades at
// any size. The list must not be empty, because the first point seeds the range.
void IsoPainter::FillAndOutline(const std::vector<Point>& pts, const Color& fill, double shadeTop,
                                double shadeBottom) const {
  double y0 = pts.front().y;
  double y1 = y0;
  for (const Point& p : pts) {
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  canvas_.PathPolygon(pts);
  // The range is kept at least one pixel long, so a polygon that is flat on screen still has a
  // usable gradient.
  canvas_.FillVertical(fill.Shade(shadeTop), fill.Shade(shadeBottom), y0, std::max(y1, y0 + 1), true);
  canvas_.Stroke(fill.Darken(0.55), lineWidth_);
}

void IsoPainter::Face(const std::vector<P3>& pts, const Color& c, FaceKind kind) const {
  std::vector<Point> screen;
  screen.reserve(pts.size());
  for (const P3& p : pts) screen.push_back(Project(p));
  const double s = ShadeOf(kind);
  // The kind's factor is spread into a slight fall from top to bottom: a left face at 0.93 runs
  // from about 0.98 down to 0.86.
  FillAndOutline(screen, c, s * 1.05, s * 0.93);
  if (!winter_ || !TakesSnow(kind)) return;
  if (kind == FaceKind::Top) {
    SnowOnTop(screen);
  } else {
    SnowOnRoof(screen);
  }
}

// Repaints the whole face white, then adds the overhanging lip. The lip relies on the corner order
// used by Box: point 0 is the corner nearest the viewer, with points 3 and 1 as its left and right
// neighbours.
void IsoPainter::SnowOnTop(const std::vector<Point>& pts) const {
  cairo_t* cr = canvas_.Cr();
  double y0 = pts.front().y;
  double y1 = y0;
  for (const Point& p : pts) {
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  canvas_.PathPolygon(pts);
  canvas_.FillVertical(kSnowTop, kSnowBottom, y0, std::max(y1, y0 + 1), true);
  canvas_.Stroke(kSnowLine, lineWidth_ * 0.8);
  // A triangle has no point 3, so it gets the white cover without a lip.
  if (pts.size() >= 4) {
    // A thicker white lip along the two front edges reads as snow hanging over them.
    const Point& a = pts[3];
    const Point& b = pts[0];
    const Point& c = pts[1];
    for (const auto& seg : {std::pair{a, b}, std::pair{b, c}}) {
      std::vector<Point> lip = Scallops(seg.first, seg.second, 5.0);
      cairo_new_path(cr);
      // The lip starts one pixel above the edge to hide the outline there and hangs up to 6.5
      // pixels below it, over the walls. The walls must therefore already be painted.
      cairo_move_to(cr, seg.first.x, seg.first.y - 1);
      for (const Point& p : lip) cairo_line_to(cr, p.x, p.y + 1.5);
      cairo_line_to(cr, seg.second.x, seg.second.y - 1);
      cairo_close_path(cr);
      canvas_.Fill(kSnowBottom, true);
      canvas_.Stroke(kSnowLine, lineWidth_ * 0.6);
    }
  }
}

void IsoPainter::SnowOnRoof(const std::vector<Point>& pts) const {
  // Share of the slope that is covered, measured from the ridge down, so a strip of roof stays
  // visible along the eaves.
  constexpr double kCover = 0.62;
  std::vector<Point> region;
  if (pts.size() == 3) {
    // In a triangle point 2 is the apex, so both ends of the snow line lie on the sides running
    // down from it.
    const Point a = Lerp(pts[2], pts[0], kCover);
    const Point b = Lerp(pts[2], pts[1], kCover);
    region = Scallops(a, b, 6.0);
    region.push_back(pts[2]);
  } else if (pts.size() >= 4) {
    // Point 3 lies above point 0 and point 2 above point 1. With a ridge at screen y 0 and eaves
    // at 100, the snow line sits at 62 and its bumps reach 68.
    const Point a = Lerp(pts[3], pts[0], kCover);
    const Point b = Lerp(pts[2], pts[1], kCover);
    region = Scallops(a, b, 6.0);
    // Point 2 comes before point 3 because the scallops end on its side; the other order would
    // make the outline cross itself.
    region.push_back(pts[2]);
    region.push_back(pts[3]);
  } else {
    return;
  }
  double y0 = region.front().y;
  double y1 = y0;
  for (const Point& p : region) {
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  cairo_t* cr = canvas_.Cr();
  cairo_save(cr);
  // Clipping to the full face stops the bumps and the outline from spilling past sloping sides.
  // The save and restore pair removes the clip for later shapes.
  canvas_.PathPolygon(pts);
  cairo_clip(cr);
  canvas_.PathPolygon(region);
  canvas_.FillVertical(kSnowTop, kSnowBottom, y0, std::max(y1, y0 + 1), true);
  canvas_.Stroke(kSnowLine, lineWidth_ * 0.7);
  cairo_restore(cr);
}

void IsoPainter::SnowCap(double top, double bottom, double left, double right, double fraction) const {
  // The caller has set a clip to the shape; the cap covers it down to `fraction` of its height.
  const double level = top + (bottom - top) * fraction;
  // The region reaches 4 pixels past the shape at the top and sides, so its outline falls outside
  // the clip there and only the scalloped edge shows.
  std::vector<Point> region{{left - 4, top - 4}, {right + 4, top - 4}};
  // The scallops run from right to left to carry on from the top right corner. With top 10, bottom
  // 110 and fraction 0.4, the edge lies at 50.
  for (const Point& p : Scallops({right + 4, level}, {left - 4, level}, 7.0)) region.push_back(p);
  canvas_.PathPolygon(region);
  canvas_.FillVertical(kSnowTop, kSnowBottom, top, std::max(level, top + 1), true);
  canvas_.Stroke(kSnowLine, lineWidth_ * 0.7);
}

// A unit circle is stretched into the ground ellipse, and the fill happens while the scale is
// active so that the fade to transparent takes the same shape. The radius must be above zero, as
// cairo cannot work with a zero scale.
void IsoPainter::Shadow(double cx, double cy, double r) const {
  const Point c = Project({cx, cy, 0});
  const double rx = r * kSqrt2 * halfW_ * scale_;
  const double ry = r * kSqrt2 * halfH_ * scale_;
  cairo_t* cr = canvas_.Cr();
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, rx, ry);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  canvas_.FillRadial(Rgb(30, 40, 30, 0.32), Rgb(30, 40, 30, 0.0), 0, 0, 1);
  cairo_restore(cr);
}

// Expects x0 < x1 and y0 < y1, because the low sides are taken as the visible ones. The two hidden
// walls are not drawn at all.
void IsoPainter::Walls(double x0, double y0, double x1, double y1, double z0, double z1, const Color& wall) const {
  Face({{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}, wall, FaceKind::Left);
  Face({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, wall, FaceKind::Right);
}

void IsoPainter::Box(double x0, double y0, double x1, double y1, double z0, double z1, const Color& wall,
                     const Color& top) const {
  Walls(x0, y0, x1, y1, z0, z1, wall);
  // The top comes last so that its snow lip can hang over both walls.
  Face({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, top, FaceKind::Top);
}

void IsoPainter::Panel(bool alongY, double fixed, double a0, double a1, double z0, double z1, const Color& c,
                       bool outline) const {
  std::vector<Point> pts;
  if (alongY) {
    pts = {Project({fixed, a1, z0}), Project({fixed, a0, z0}), Project({fixed, a0, z1}), Project({fixed, a1, z1})};
  } else {
    pts = {Project({a0, fixed, z0}), Project({a1, fixed, z0}), Project({a1, fixed, z1}), Project({a0, fixed, z1})};
  }
  const double s = alongY ? 0.95 : 0.8;
  canvas_.PathPolygon(pts);
  if (outline) {
    canvas_.FillVertical(c.Shade(s * 1.1), c.Shade(s * 0.9), pts[2].y, pts[0].y + 1, true);
    canvas_.Stroke(c.Darken(0.6), lineWidth_ * 0.75);
  } else {
    canvas_.FillVertical(c.Shade(s * 1.1), c.Shade(s * 0.9), pts[2].y, pts[0].y + 1);
  }
}

// Both faces get the same number of columns whatever their width. Each pane fills the given share
// of its cell and is centred in it; a count of zero draws nothing.
void IsoPainter::WindowRows(double x0, double y0, double x1, double y1, double z0, double z1, int cols, int rows,
                            const Color& glass, double fill) const {
  const double rowH = (z1 - z0) / rows;
  for (int r = 0; r < rows; ++r) {
    // Half of the unused share goes below the pane. From 0.1 to 0.55 with 2 rows and fill 0.4, a
    // row is 0.225 high and the first pane runs from 0.1675 to 0.2575.
    const double za = z0 + rowH * (r + (1 - fill) / 2);
    const double zb = za + rowH * fill;
    const double colY = (y1 - y0) / cols;
    for (int c = 0; c < cols; ++c) {
      const double a = y0 + colY * (c + (1 - fill) / 2);
      Panel(true, x0, a, a + colY * fill, za, zb, glass);
    }
    const double colX = (x1 - x0) / cols;
    for (int c = 0; c < cols; ++c) {
      const double a = x0 + colX * (c + (1 - fill) / 2);
      Panel(false, y0, a, a + colX * fill, za, zb, glass);
    }
  }
}

// Only builds the path and leaves filling and stroking to the caller. It goes down the right side,
// round the front of the base, up the left side and back along the front rim of the top.
void IsoPainter::CurvedSide(double cx, double cy, double r, double z0, double z1) const {
  const Point b = Project({cx, cy, z0});
  const Point t = Project({cx, cy, z1});
  const double ex = r * kSqrt2 * halfW_ * scale_;
  const double ey = r * kSqrt2 * halfH_ * scale_;
  cairo_t* cr = canvas_.Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, b.x + ex, t.y);
  cairo_line_to(cr, b.x + ex, b.y);
  // The scale is undone right after the arc. The points already added stay in place, and the later
  // outline keeps an even width instead of being stretched.
  cairo_save(cr);
  cairo_translate(cr, b.x, b.y);
  // The lower limit keeps the matrix invertible when the ellipse is flat; a zero scale would put
  // the cairo context into a lasting error state.
  cairo_scale(cr, ex, std::max(ey, 1e-3));
  cairo_arc(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
  cairo_line_to(cr, b.x - ex, t.y);
  cairo_save(cr);
  cairo_translate(cr, t.x, t.y);
  cairo_scale(cr, ex, std::max(ey, 1e-3));
  // Angles grow clockwise on screen, so going backwards from pi to 0 again passes through the
  // bottom and follows the near rim. The far half of the top is left to the ellipse that Cylinder
  // paints.
  cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
  cairo_restore(cr);
  cairo_close_path(cr);
}

namespace {

// Shades a round body across its width, brightest at 30 percent from the left and darkest at the
// right edge. The path is preserved so the caller can outline it.
void FillHorizontal(const Canvas& cv, const Color& c, double left, double right) {
  cairo_pattern_t* pat = cairo_pattern_create_linear(left, 0, right, 0);
  const Color a = c.Shade(0.9);
  const Color b = c.Shade(1.12);
  const Color d = c.Shade(0.66);
  cairo_pattern_add_color_stop_rgba(pat, 0.0, a.r, a.g, a.b, a.a);
  cairo_pattern_add_color_stop_rgba(pat, 0.3, b.r, b.g, b.b, b.a);
  cairo_pattern_add_color_stop_rgba(pat, 1.0, d.r, d.g, d.b, d.a);
  cairo_set_source(cv.Cr(), pat);
  cairo_fill_preserve(cv.Cr());
  // Drops only this function's reference; the context holds its own while the pattern is its
  // source.
  cairo_pattern_destroy(pat);
}

}  // namespace

// Here z1 is the absolute height of the top, whereas Cone and Dome take a height above z0.
void IsoPainter::Cylinder(double cx, double cy, double r, double z0, double z1, const Color& side,
                          const Color& top) const {
  const Point b = Project({cx, cy, z0});
  const Point t = Project({cx, cy, z1});
  const double ex = r * kSqrt2 * halfW_ * scale_;
  const double ey = r * kSqrt2 * halfH_ * scale_;
  CurvedSide(cx, cy, r, z0, z1);
  FillHorizontal(canvas_, side, b.x - ex, b.x + ex);
  canvas_.Stroke(side.Darken(0.55), lineWidth_);
  canvas_.PathEllipse(t.x, t.y, ex, ey);
  canvas_.FillVertical(top.Shade(1.12), top.Shade(0.95), t.y - ey, t.y + ey, true);
  canvas_.Stroke(top.Darken(0.55), lineWidth_);
  if (winter_) {
    // The snow disc is 2 pixels larger and 2 pixels higher, so its lower edge meets the rim while
    // its upper edge rises 4 pixels above it, which gives the snow some thickness.
    canvas_.PathEllipse(t.x, t.y - 2, ex + 2, ey + 2);
    canvas_.FillVertical(kSnowTop, kSnowBottom, t.y - ey, t.y + ey, true);
    canvas_.Stroke(kSnowLine, lineWidth_ * 0.7);
  }
}

void IsoPainter::Cone(double cx, double cy, double r, double z0, double h, const Color& c) const {
  const Point b = Project({cx, cy, z0});
  const Point a = Project({cx, cy, z0 + h});
  const double ex = r * kSqrt2 * halfW_ * scale_;
  const double ey = r * kSqrt2 * halfH_ * scale_;
  cairo_t* cr = canvas_.Cr();
  // Kept as a function because the outline is needed twice, once to fill and stroke and once as
  // the clip for snow, and the first use does not leave it available.
  auto path = [&]() {
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x + ex, b.y);
    cairo_save(cr);
    cairo_translate(cr, b.x, b.y);
    cairo_scale(cr, ex, std::max(ey, 1e-3));
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
  };
  path();
  FillHorizontal(canvas_, c, b.x - ex, b.x + ex);
  canvas_.Stroke(c.Darken(0.55), lineWidth_);
  if (winter_) {
    cairo_save(cr);
    path();
    cairo_clip(cr);
    // The bottom bound includes ey because the front of the base dips that far below its centre.
    SnowCap(a.y, b.y + ey, b.x - ex, b.x + ex, 0.55);
    cairo_restore(cr);
  }
}

void IsoPainter::Dome(double cx, double cy, double r, double z0, double h, const Color& c) const {
  const Point b = Project({cx, cy, z0});
  const double ex = r * kSqrt2 * halfW_ * scale_;
  const double ey = r * kSqrt2 * halfH_ * scale_;
  const double hy = h * zScale_ * scale_;
  cairo_t* cr = canvas_.Cr();
  // Two half ellipses share the width ex: the upper one takes its height from h, the lower one is
  // the front of the base circle. The crown therefore sits exactly at z0 + h.
  auto path = [&]() {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, b.x, b.y);
    cairo_scale(cr, ex, std::max(hy, 1e-3));
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, b.x, b.y);
    cairo_scale(cr, ex, std::max(ey, 1e-3));
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
  };
  path();
  // The highlight is moved left and up from the centre to match the light on flat faces.
  canvas_.FillRadial(c.Shade(1.25), c.Shade(0.72), b.x - ex * 0.35, b.y - hy * 0.6, ex * 1.5, true);
  canvas_.Stroke(c.Darken(0.55), lineWidth_);
  if (winter_) {
    cairo_save(cr);
    path();
    cairo_clip(cr);
    SnowCap(b.y - hy, b.y + ey, b.x - ex, b.x + ex, 0.5);
    cairo_restore(cr);
  }
}

void IsoPainter::Ball(double cx, double cy, double z, double r, const Color& c) const {
  const Point p = Project({cx, cy, z});
  // The outline is a true circle on screen, so it ignores halfH and zScale. The radius comes to
  // about 1.2 times r in horizontal pixels per unit.
  const double rr = r * kSqrt2 * halfW_ * scale_ * 0.85;
  canvas_.PathEllipse(p.x, p.y, rr, rr);
  canvas_.FillRadial(c.Shade(1.25), c.Shade(0.72), p.x - rr * 0.35, p.y - rr * 0.4, rr * 1.5, true);
  canvas_.Stroke(c.Darken(0.55), lineWidth_);
  if (winter_) {
    cairo_t* cr = canvas_.Cr();
    cairo_save(cr);
    canvas_.PathEllipse(p.x, p.y, rr, rr);
    cairo_clip(cr);
    SnowCap(p.y - rr, p.y + rr, p.x - rr, p.x + rr, 0.4);
    cairo_restore(cr);
  }
}

// The two far sides are painted first, since the near ones may overlap them. Each side lists its
// base edge first and the apex last, as the roof snow expects.
void IsoPainter::Pyramid(double x0, double y0, double x1, double y1, double z0, double h, const Color& c) const {
  const P3 apex{(x0 + x1) / 2, (y0 + y1) / 2, z0 + h};
  Face({{x1, y1, z0}, {x0, y1, z0}, apex}, c, FaceKind::RoofBack);
  Face({{x1, y0, z0}, {x1, y1, z0}, apex}, c, FaceKind::RoofBack);
  Face({{x0, y1, z0}, {x0, y0, z0}, apex}, c, FaceKind::RoofLeft);
  Face({{x0, y0, z0}, {x1, y0, z0}, apex}, c, FaceKind::RoofRight);
}

// The far slope comes first, then the visible gable, then the near slope, whose overhang covers
// the gable's edge. The gable keeps to the wall line while the slopes extend past it. The gable at
// the far end is hidden and is not drawn.
void IsoPainter::GableRoof(double x0, double y0, double x1, double y1, double z, double h, bool alongX,
                           const Color& roof, const Color& gable, double over) const {
  const double o = over;
  if (alongX) {
    const double ym = (y0 + y1) / 2;
    Face({{x1 + o, y1 + o, z}, {x0 - o, y1 + o, z}, {x0 - o, ym, z + h}, {x1 + o, ym, z + h}}, roof,
         FaceKind::RoofBack);
    Face({{x0, y1, z}, {x0, y0, z}, {x0, ym, z + h}}, gable, FaceKind::Left);
    Face({{x0 - o, y0 - o, z}, {x1 + o, y0 - o, z}, {x1 + o, ym, z + h}, {x0 - o, ym, z + h}}, roof,
         FaceKind::RoofRight);
  } else {
    const double xm = (x0 + x1) / 2;
    Face({{x1 + o, y0 - o, z}, {x1 + o, y1 + o, z}, {xm, y1 + o, z + h}, {xm, y0 - o, z + h}}, roof,
         FaceKind::RoofBack);
    Face({{x0, y0, z}, {x1, y0, z}, {xm, y0, z + h}}, gable, FaceKind::Right);
    Face({{x0 - o, y1 + o, z}, {x0 - o, y0 - o, z}, {xm, y0 - o, z + h}, {xm, y1 + o, z + h}}, roof,
         FaceKind::RoofLeft);
  }
}

void IsoPainter::HipRoof(double x0, double y0, double x1, double y1, double z, double h, const Color& roof,
                         double over, double flare) const {
  const double o = over;
  // The near corner rises by the full flare, the side corners by 60 percent and the far corner not
  // at all. A flare of 0.1 gives 0.1, 0.06, 0.06 and 0.
  const P3 c00{x0 - o, y0 - o, z + flare};
  const P3 c10{x1 + o, y0 - o, z + flare * 0.6};
  const P3 c11{x1 + o, y1 + o, z};
  const P3 c01{x0 - o, y1 + o, z + flare * 0.6};
  const double w = x1 - x0;
  const double d = y1 - y0;
  // The ridge runs along the longer side and is inset by half the shorter one. A plan of 0.6 by
  // 0.4 has a ridge 0.2 long; a square plan shrinks it to a point and gives a pyramid.
  if (w >= d) {
    const double ym = (y0 + y1) / 2;
    const double in = std::min(d / 2, w / 2);
    const P3 rA{x0 + in, ym, z + h};
    const P3 rB{x1 - in, ym, z + h};
    Face({c11, c01, rA, rB}, roof, FaceKind::RoofBack);
    Face({c10, c11, rB}, roof, FaceKind::RoofBack);
    Face({c01, c00, rA}, roof, FaceKind::RoofLeft);
    Face({c00, c10, rB, rA}, roof, FaceKind::RoofRight);
  } else {
    const double xm = (x0 + x1) / 2;
    const double in = w / 2;
    const P3 rA{xm, y0 + in, z + h};
    const P3 rB{xm, y1 - in, z + h};
    Face({c10, c11, rB, rA}, roof, FaceKind::RoofBack);
    Face({c11, c01, rB}, roof, FaceKind::RoofBack);
    Face({c01, c00, rA, rB}, roof, FaceKind::RoofLeft);
    Face({c00, c10, rA}, roof, FaceKind::RoofRight);
  }
}

void IsoPainter::House(double x0, double y0, double x1, double y1, double wallH, double roofH, bool alongX,
                       const Color& wall, const Color& roof, const Color& trim) const {
  Walls(x0, y0, x1, y1, 0, wallH, wall);
  const double xm = (x0 + x1) / 2;
  const double ym = (y0 + y1) / 2;
  // Sized from the shorter side so the door fits either face: a plan of 0.4 by 0.3 gives a door
  // 0.084 wide.
  const double doorHalf = std::min(x1 - x0, y1 - y0) * 0.14;
  // The door goes on the visible face under the eaves and the single window on the gable face, so
  // the two swap when the ridge turns.
  if (alongX) {
    Panel(false, y0, xm - doorHalf, xm + doorHalf, 0, wallH * 0.62, trim);
    Panel(true, x0, ym - doorHalf, ym + doorHalf, wallH * 0.35, wallH * 0.7, Rgb(250, 226, 140));
  } else {
    Panel(true, x0, ym - doorHalf, ym + doorHalf, 0, wallH * 0.62, trim);
    Panel(false, y0, xm - doorHalf, xm + doorHalf, wallH * 0.35, wallH * 0.7, Rgb(250, 226, 140));
  }
  GableRoof(x0, y0, x1, y1, wallH, roofH, alongX, roof, wall);
}

void IsoPainter::Tree(double cx, double cy, double size, const Color& leaves, const Color& trunk) const {
  // The trunk radius is 0.025 at size 0.2 and grows in proportion.
  Cylinder(cx, cy, 0.025 * size / 0.2, 0, size * 0.8, trunk, trunk);
  Ball(cx, cy, size * 1.0, size * 0.5, leaves.Shade(0.9));
  // The brighter crown is shifted towards low x and high y, which is almost straight left on
  // screen, and overlaps the darker one behind it.
  Ball(cx - size * 0.12, cy + size * 0.08, size * 1.35, size * 0.38, leaves);
}

void IsoPainter::Flag(double cx, double cy, double z, double h, const Color& cloth, const Color& pole) const {
  const Point base = Project({cx, cy, z});
  const Point tip = Project({cx, cy, z + h});
  cairo_t* cr = canvas_.Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, base.x, base.y);
  cairo_line_to(cr, tip.x, tip.y);
  canvas_.Stroke(pole.Darken(0.3), lineWidth_ * 1.3);
  // The cloth is sized from the pole's length on screen: a 100 pixel pole carries a cloth 55 wide
  // and 33 high. It is laid out in screen space and does not follow the tile's axes.
  const double w = h * zScale_ * scale_ * 0.55;
  const double fh = w * 0.6;
  cairo_new_path(cr);
  cairo_move_to(cr, tip.x, tip.y);
  cairo_curve_to(cr, tip.x + w * 0.35, tip.y - fh * 0.25, tip.x + w * 0.65, tip.y + fh * 0.2, tip.x + w, tip.y);
  cairo_line_to(cr, tip.x + w, tip.y + fh);
  // The lower edge repeats the upper wave in reverse, shifted down by fh, so the cloth keeps an
  // even height.
  cairo_curve_to(cr, tip.x + w * 0.65, tip.y + fh * 1.2, tip.x + w * 0.35, tip.y + fh * 0.75, tip.x, tip.y + fh);
  cairo_close_path(cr);
  canvas_.FillVertical(cloth.Shade(1.1), cloth.Shade(0.85), tip.y, tip.y + fh, true);
  canvas_.Stroke(cloth.Darken(0.55), lineWidth_ * 0.8);
}

void IsoPainter::Smoke(double cx, double cy, double z, double size) const {
  const Point p = Project({cx, cy, z});
  const double u = size * halfW_ * scale_;
  // Each puff is larger, higher, further right and fainter than the last: radii are 0.35, 0.53 and
  // 0.71 of u, and the centre opacity falls from 0.9 to 0.5.
  for (int i = 0; i < 3; ++i) {
    const double r = u * (0.35 + 0.18 * i);
    const double x = p.x + u * 0.45 * i;
    const double y = p.y - u * (0.5 + 0.9 * i);
    canvas_.PathEllipse(x, y, r, r * 0.85);
    canvas_.FillRadial(Rgb(255, 255, 255, 0.9 - 0.2 * i), Rgb(215, 222, 230, 0.7 - 0.2 * i), x - r * 0.3,
                       y - r * 0.3, r * 1.4, true);
    canvas_.Stroke(Rgb(170, 180, 195, 0.6 - 0.15 * i), lineWidth_ * 0.6);
  }
}

// Must be drawn before the building it should appear behind.
void IsoPainter::Halo(double cx, double cy, double z, double radius, const Color& c) const {
  const Point p = Project({cx, cy, z});
  const double r = radius * halfW_ * scale_;
  cairo_t* cr = canvas_.Cr();
  constexpr int kRays = 14;
  cairo_new_path(cr);
  for (int i = 0; i < kRays; ++i) {
    // Each ray takes 0.44 of its share of the circle, about 11 of 26 degrees, leaving gaps
    // slightly wider than the rays. All wedges form one path and are filled together.
    const double a0 = (i - 0.22) * 2 * M_PI / kRays;
    const double a1 = (i + 0.22) * 2 * M_PI / kRays;
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, p.x + std::cos(a0) * r, p.y + std::sin(a0) * r);
    cairo_line_to(cr, p.x + std::cos(a1) * r, p.y + std::sin(a1) * r);
    cairo_close_path(cr);
  }
  canvas_.FillRadial(c.WithAlpha(0.55), c.WithAlpha(0.0), p.x, p.y, r);
  canvas_.PathEllipse(p.x, p.y, r * 0.7, r * 0.7);
  canvas_.FillRadial(Rgb(255, 255, 240, 0.7), c.WithAlpha(0.0), p.x, p.y, r * 0.7);
}

// The size is in pixels and ignores the painter's scale. Control points close to the centre pull
// the sides inwards: at size 10 the tips lie 10 pixels out and the control points at offsets of
// only 2.2 and 0.66.
void IsoPainter::Sparkle(Point p, double size, const Color& c) const {
  cairo_t* cr = canvas_.Cr();
  const double s = size;
  const double t = size * 0.22;
  cairo_new_path(cr);
  cairo_move_to(cr, p.x, p.y - s);
  cairo_curve_to(cr, p.x + t * 0.3, p.y - t, p.x + t, p.y - t * 0.3, p.x + s, p.y);
  cairo_curve_to(cr, p.x + t, p.y + t * 0.3, p.x + t * 0.3, p.y + t, p.x, p.y + s);
  cairo_curve_to(cr, p.x - t * 0.3, p.y + t, p.x - t, p.y + t * 0.3, p.x - s, p.y);
  cairo_curve_to(cr, p.x - t, p.y - t * 0.3, p.x - t * 0.3, p.y - t, p.x, p.y - s);
  cairo_close_path(cr);
  canvas_.Fill(c);
}

}  // namespace artgen
