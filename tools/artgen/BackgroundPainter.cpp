/*
 * Paints full-canvas backdrops from back to front: sky, sun or planet, skyline, two rows of hills,
 * then the ground. Positions are partly fractions of the canvas height and partly fixed units that
 * suit a 750 x 1334 canvas. Random details come from generators with fixed seeds, so repeated runs
 * of one build give the same picture. The winter overlay is separate and uses none of the
 * parameters.
 */
#include "BackgroundPainter.h"

#include <cmath>
#include <random>

namespace artgen {

// Traces a wavy crest and closes it down to the canvas bottom. The two sine weights add up to 1,
// so the crest stays within `amplitude` of baseY. `wavelength` is the distance per radian: 120
// makes the main wave repeat about every 754 units.
void BackgroundPainter::Hills(const Canvas& cv, double baseY, double amplitude, double wavelength, double phase,
                              const Color& c) const {
  cairo_t* cr = cv.Cr();
  const double w = cv.Width();
  cairo_new_path(cr);
  cairo_move_to(cr, 0, cv.Height());
  // A width that is a multiple of 10, such as 750, gets its last sample exactly on the right edge.
  for (double x = 0; x <= w; x += 10) {
    const double y = baseY - amplitude * (0.6 * std::sin(x / wavelength + phase) + 0.4 * std::sin(x / (wavelength * 0.43) + phase * 2));
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, w, cv.Height());
  cairo_close_path(cr);
  cv.FillVertical(c.Shade(1.05), c.Shade(0.9), baseY - amplitude, cv.Height());
}

// Collects the shapes of one age in a single path and fills it once, so a translucent colour does
// not grow darker where they overlap. The shapes run the same way round, which keeps overlaps
// filled under cairo's default winding rule.
void BackgroundPainter::Skyline(const Canvas& cv, int age, double baseY, const Color& c) const {
  cairo_t* cr = cv.Cr();
  const double w = cv.Width();
  std::mt19937 rng(77u + age);
  std::uniform_real_distribution<double> uni(0, 1);
  cairo_new_path(cr);
  // Reaches 400 units below baseY whatever the height, so the foot is hidden once the hills are
  // painted.
  auto rect = [&](double x, double width, double height) { cairo_rectangle(cr, x, baseY - height, width, height + 400); };
  auto tri = [&](double x, double width, double height) {
    cairo_move_to(cr, x, baseY + 2);
    cairo_line_to(cr, x + width / 2, baseY - height);
    cairo_line_to(cr, x + width, baseY + 2);
    cairo_close_path(cr);
  };
  switch (age) {
    case 0:  // mountains
      // Starts left of the canvas, as the third peak ends right of it at 890, so the range has no
      // visible ends on a 750 wide canvas.
      tri(-80, 420, 260);
      tri(260, 360, 200);
      tri(470, 420, 280);
      break;
    case 1:  // cypress hills with a distant temple
      for (int i = 0; i < 9; ++i) {
        const double x = 30 + i * 85 + uni(rng) * 30;
        const double hgt = 60 + uni(rng) * 50;
        cairo_save(cr);
        cairo_translate(cr, x, baseY - hgt / 2);
        cairo_scale(cr, 12, hgt / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
      }
      rect(500, 140, 50);
      tri(490, 160, 90);
      break;
    case 2:  // castle on a hill
      rect(420, 40, 150);
      rect(470, 120, 90);
      rect(600, 40, 140);
      tri(412, 56, 200);
      tri(592, 56, 190);
      rect(60, 50, 60);
      tri(50, 70, 95);
      break;
    case 3:  // factory skyline with chimneys
      for (int i = 0; i < 7; ++i) rect(20 + i * 105, 80 + uni(rng) * 20, 60 + uni(rng) * 60);
      // Chimneys are at least 170 high against at most 120 for the halls, so they stand clear of
      // the roofs.
      for (int i = 0; i < 5; ++i) rect(60 + i * 150 + uni(rng) * 30, 18, 170 + uni(rng) * 60);
      break;
    case 4:  // city towers
      for (int i = 0; i < 12; ++i) rect(i * 64 + uni(rng) * 10, 50 + uni(rng) * 20, 90 + uni(rng) * 220);
      break;
    case 5:  // crater rims and domes
      for (int i = 0; i < 5; ++i) {
        const double x = 60 + i * 160;
        cairo_save(cr);
        cairo_translate(cr, x, baseY);
        cairo_scale(cr, 70, 45);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
      }
      break;
    case 6:  // pyramids on dunes
      tri(60, 300, 180);
      tri(300, 220, 130);
      tri(480, 340, 210);
      break;
    default:  // karst peaks
      for (int i = 0; i < 7; ++i) {
        const double x = -40 + i * 120 + uni(rng) * 30;
        const double hgt = 140 + uni(rng) * 160;
        cairo_move_to(cr, x, baseY + 2);
        // With both control points at full height, the curve itself rises to only about three
        // quarters of hgt: 200 gives a peak near 150.
        cairo_curve_to(cr, x + 10, baseY - hgt, x + 80, baseY - hgt, x + 90, baseY + 2);
        cairo_close_path(cr);
      }
      break;
  }
  // The silhouettes stand on a band of the same colour, so no sky shows between them and the hills.
  cairo_rectangle(cr, 0, baseY, w, cv.Height() - baseY);
  cv.Fill(c);
}

// `age` indexes agePalettes without a check, so it must be a valid index. Age 5 gets stars and a
// ringed planet in place of the sun and clouds.
void BackgroundPainter::Paint(Canvas& cv, int age) const {
  const Palette& pal = params_.agePalettes[age];
  const double w = cv.Width();
  const double h = cv.Height();
  cairo_t* cr = cv.Cr();
  cairo_rectangle(cr, 0, 0, w, h);
  cv.FillVertical(pal.Get("skyTop"), pal.Get("skyBottom"), 0, h * 0.45);
  if (age == 5) {
    std::mt19937 rng(5u);
    std::uniform_real_distribution<double> uni(0, 1);
    for (int i = 0; i < 120; ++i) {
      const double r = 0.8 + uni(rng) * 1.8;
      cv.PathEllipse(uni(rng) * w, uni(rng) * h * 0.5, r, r);
      cv.Fill(Rgb(255, 255, 255, 0.4 + uni(rng) * 0.6));
    }
    cv.PathEllipse(590, 190, 90, 90);
    cv.FillRadial(Rgb(255, 190, 140), Rgb(200, 90, 120), 560, 160, 120, true);
    cv.Stroke(Rgb(120, 60, 100), 3);
    cairo_save(cr);
    cairo_translate(cr, 590, 190);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 150, 28);
    cairo_new_path(cr);
    // Only the lower half of the ring is traced, and after the planet, so it passes in front of
    // it.
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cv.Stroke(Rgb(255, 230, 200, 0.8), 6);
  } else {
    // Sun and a few soft clouds.
    cv.PathEllipse(600, 170, 140, 140);
    cv.FillRadial(Rgb(255, 250, 215, 0.9), Rgb(255, 240, 200, 0.0), 600, 170, 140);
    cv.PathEllipse(600, 170, 52, 52);
    cv.Fill(Rgb(255, 246, 200));
    for (const Point& c : {Point{150, 160}, Point{420, 280}, Point{250, 420}}) {
      for (int i = 0; i < 4; ++i) {
        const double x = c.x + i * 38 - 60;
        const double r = i == 1 || i == 2 ? 34 : 24;
        // The larger puffs are raised by 34 - 24 = 10, so big and small ones share a flat
        // underside 24 below c.y.
        cv.PathEllipse(x, c.y - (r - 24), r, r);
        cv.Fill(Rgb(255, 255, 255, 0.85));
      }
    }
  }
  // The order matters: the hills cover the foot of the skyline, the nearer row covers the farther
  // one, and the ground covers both from 47% of the height down.
  Skyline(cv, age, h * 0.34, pal.Get("far").Shade(0.9).WithAlpha(0.8));
  Hills(cv, h * 0.36, 30, 120, age * 1.3, pal.Get("far"));
  Hills(cv, h * 0.44, 22, 90, age * 2.1 + 1, pal.Get("near"));
  // Ground plain under the board.
  cairo_rectangle(cr, 0, h * 0.47, w, h * 0.53);
  cv.FillVertical(pal.Get("near").Shade(0.96), pal.Get("near").Shade(0.78), h * 0.47, h);
  cv.PathEllipse(w / 2, h * 0.62, w * 0.7, h * 0.2);
  cv.FillRadial(Rgb(255, 255, 255, 0.18), Rgb(255, 255, 255, 0.0), w / 2, h * 0.62, w * 0.7);
}

void BackgroundPainter::PaintWinter(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  cairo_t* cr = cv.Cr();
  // Frost creeping in from the top corners.
  for (const Point& c : {Point{0, 0}, Point{w, 0}}) {
    cv.PathEllipse(c.x, c.y, 260, 200);
    cv.FillRadial(Rgb(235, 245, 255, 0.75), Rgb(235, 245, 255, 0.0), c.x, c.y, 260);
  }
  // Snow drifts along the bottom.
  for (int layer = 0; layer < 2; ++layer) {
    // The second drift starts 50 lower and is painted later, so it lies in front. The two waves
    // together lift a crest at most 38 above its base.
    const double base = h - 120 + layer * 50;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 10) {
      cairo_line_to(cr, x, base - 26 * std::sin(x / (90.0 + layer * 40) + layer * 2) - 12 * std::sin(x / 37.0));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cv.FillVertical(Rgb(255, 255, 255, 0.97), Rgb(215, 230, 246, 0.97), base - 40, h, true);
    cv.Stroke(Rgb(170, 190, 215, 0.8), 2);
  }
  std::mt19937 rng(11u);
  std::uniform_real_distribution<double> uni(0, 1);
  for (int i = 0; i < 70; ++i) {
    const double r = 1.5 + uni(rng) * 3.5;
    cv.PathEllipse(uni(rng) * w, uni(rng) * h * 0.9, r, r);
    cv.Fill(Rgb(255, 255, 255, 0.5 + uni(rng) * 0.4));
  }
}

}  // namespace artgen
