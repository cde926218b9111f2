/*
 * Paints small effect textures, one per method, onto a canvas the caller supplies. Sizes are
 * mostly fractions of the canvas, so the shapes scale with it. The methods that work from half the
 * width use it as centre and as unit in both directions, and therefore expect a square canvas.
 * Shapes are layered from faint background to bright detail, and no state is kept between calls.
 */
#include "EffectPainter.h"

#include <cmath>

namespace artgen {
namespace {

// Leaves a closed star as the current path for the caller to fill or stroke. Corners alternate
// between the outer and inner radius, starting straight up because canvas y points down; five
// points give ten corners, 36 degrees apart.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = -M_PI / 2 + i * M_PI / points;
    const double r = i % 2 ? inner : outer;
    if (i == 0) {
      cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    } else {
      cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
  }
  cairo_close_path(cr);
}

}  // namespace

void EffectPainter::SoftGlow(Canvas& cv) const {
  const double r = cv.Width() / 2.0;
  cv.PathEllipse(r, r, r, r);
  cairo_pattern_t* pat = cairo_pattern_create_radial(r, r, 0, r, r, r);
  // Only the alpha changes, so the glow stays pure white to its edge. The middle stop makes it
  // drop faster near the centre: 0.55 is reached at 35% of the radius.
  cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(pat, 0.35, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
  cairo_set_source(cv.Cr(), pat);
  cairo_fill(cv.Cr());
  // The context holds its own reference to the pattern, so this releases only the one created
  // here; without it each call would leak a pattern.
  cairo_pattern_destroy(pat);
}

void EffectPainter::Spark(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cv.PathEllipse(c, c, c, c);
  cv.FillRadial(Rgb(255, 255, 255, 0.8), Rgb(255, 255, 255, 0), c, c, c);
  cairo_t* cr = cv.Cr();
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, c, c);
    // Each ellipse passes through the centre and makes two rays, so four turns of 45 degrees give
    // eight: long ones along the axes, short ones on the diagonals.
    cairo_rotate(cr, i * M_PI / 4);
    cv.PathEllipse(0, 0, c * (i % 2 ? 0.55 : 0.95), c * 0.08);
    cv.Fill(Rgb(255, 255, 255, 0.95));
    cairo_restore(cr);
  }
  cv.PathEllipse(c, c, c * 0.18, c * 0.18);
  cv.Fill(Rgb(255, 255, 255));
}

void EffectPainter::Star(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  // The centre is a little low because a five-pointed star reaches farther up than down: its tip
  // is at 0.13c and its feet at about 1.79c, which roughly evens out the margins.
  StarPath(cv.Cr(), c, c * 1.05, c * 0.92, c * 0.42, 5);
  // The last argument keeps the path, so that the outline that follows has something to stroke.
  cv.FillRadial(Rgb(255, 255, 255), Rgb(235, 235, 235), c, c, c, true);
  cv.Stroke(Rgb(200, 200, 200), 2);
}

void EffectPainter::Snowflake(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cairo_t* cr = cv.Cr();
  for (int i = 0; i < 6; ++i) {
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, i * M_PI / 3);
    cairo_new_path(cr);
    // One arm pointing up with two side branches that leave it at 0.5c. The rotation repeats it
    // every 60 degrees, and the round centre drawn later hides where the arms meet.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -c * 0.85);
    cairo_move_to(cr, 0, -c * 0.5);
    cairo_line_to(cr, -c * 0.2, -c * 0.7);
    cairo_move_to(cr, 0, -c * 0.5);
    cairo_line_to(cr, c * 0.2, -c * 0.7);
    cv.Stroke(Rgb(255, 255, 255), c * 0.12);
    cairo_restore(cr);
  }
  cv.PathEllipse(c, c, c * 0.15, c * 0.15);
  cv.Fill(Rgb(255, 255, 255));
}

void EffectPainter::Confetti(Canvas& cv) const {
  cv.PathRoundedRect(2, 2, cv.Width() - 4, cv.Height() - 4, 3);
  cv.FillVertical(Rgb(255, 255, 255), Rgb(225, 225, 225), 0, cv.Height());
}

void EffectPainter::Flash(Canvas& cv) const {
  cairo_rectangle(cv.Cr(), 0, 0, cv.Width(), cv.Height());
  cv.Fill(Rgb(255, 255, 255));
}

void EffectPainter::BlackHoleSwirl(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cairo_t* cr = cv.Cr();
  cv.PathEllipse(c, c, c, c);
  cv.FillRadial(Rgb(150, 90, 255, 0.55), Rgb(60, 20, 140, 0), c, c, c);
  for (int arm = 0; arm < 4; ++arm) {
    cairo_new_path(cr);
    for (int i = 0; i <= 60; ++i) {
      const double t = i / 60.0;
      // Each arm turns by 3.2 radians, a little over half a circle, while its radius grows from
      // 0.18c to 0.96c. With half the line width of 0.035c added it still stays inside the canvas.
      const double a = arm * M_PI / 2 + t * 3.2;
      const double r = c * (0.18 + 0.78 * t);
      const double x = c + std::cos(a) * r;
      const double y = c + std::sin(a) * r;
      if (i == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    cv.Stroke(arm % 2 ? Rgb(120, 240, 255, 0.8) : Rgb(210, 140, 255, 0.85), c * 0.07);
  }
  // Comes after the arms because they start at 0.18c, inside this disc of 0.26c, which hides their
  // blunt ends.
  cv.PathEllipse(c, c, c * 0.26, c * 0.26);
  cv.FillRadial(Rgb(0, 0, 0), Rgb(20, 0, 40, 0.9), c, c, c * 0.26, true);
  cv.Stroke(Rgb(240, 200, 255), c * 0.04);
}

void EffectPainter::PyramidGlow(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  cairo_t* cr = cv.Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2, h * 0.04);
  cairo_line_to(cr, w * 0.96, h * 0.92);
  cairo_line_to(cr, w * 0.04, h * 0.92);
  cairo_close_path(cr);
  // The glow is centred just above mid-height and fades to nothing at 0.6 of the width, so the
  // triangle's lower corners vanish softly.
  cairo_pattern_t* pat = cairo_pattern_create_radial(w / 2, h * 0.45, 0, w / 2, h * 0.45, w * 0.6);
  cairo_pattern_add_color_stop_rgba(pat, 0, 1, 0.95, 0.6, 0.95);
  cairo_pattern_add_color_stop_rgba(pat, 1, 1, 0.75, 0.2, 0.0);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  cv.PathEllipse(w / 2, h * 0.1, w * 0.12, w * 0.12);
  cv.FillRadial(Rgb(255, 255, 230), Rgb(255, 220, 120, 0), w / 2, h * 0.1, w * 0.12);
}

void EffectPainter::RewardStar(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cv.PathEllipse(c, c, c, c);
  cv.FillRadial(Rgb(255, 240, 170, 0.7), Rgb(255, 220, 100, 0), c, c, c);
  StarPath(cv.Cr(), c, c * 1.04, c * 0.72, c * 0.32, 5);
  // The gradient starts up and left of the centre, which gives the star a lit side; the small
  // four-pointed glint below lies in the same direction.
  cv.FillRadial(Rgb(255, 245, 160), Rgb(245, 170, 40), c * 0.8, c * 0.7, c * 0.9, true);
  cv.Stroke(Rgb(170, 100, 20), 3);
  StarPath(cv.Cr(), c * 0.92, c * 0.92, c * 0.25, c * 0.1, 4);
  cv.Fill(Rgb(255, 255, 255, 0.9));
}

void EffectPainter::Ring(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cv.PathEllipse(c, c, c * 0.86, c * 0.86);
  cv.Stroke(Rgb(255, 255, 255, 0.3), c * 0.18);
  // The circle is built again because the first stroke used up the path. The wide faint line
  // reaches 0.95c and forms a halo around the narrow bright one.
  cv.PathEllipse(c, c, c * 0.86, c * 0.86);
  cv.Stroke(Rgb(255, 255, 255, 0.95), c * 0.06);
}

void EffectPainter::Smoke(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  // The three puffs overlap, so their alpha adds up towards the middle, while each one fades to
  // zero at its own edge and leaves no hard outline.
  for (const Point& p : {Point{c * 0.8, c * 1.1}, Point{c * 1.2, c * 1.0}, Point{c, c * 0.75}}) {
    cv.PathEllipse(p.x, p.y, c * 0.5, c * 0.5);
    cv.FillRadial(Rgb(255, 255, 255, 0.8), Rgb(255, 255, 255, 0), p.x, p.y, c * 0.5);
  }
}

}  // namespace artgen
