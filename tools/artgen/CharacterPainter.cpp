/*
 * Draws a striped balloon, a walking figure seen from the front or back, and a gift box. Positions
 * are fractions of the canvas size, so the shapes follow it, while many outline widths are fixed
 * canvas units. Each picture is built from back to front, with later parts hiding the joins and
 * loose ends of earlier ones. Most parts set a path, fill it with `preserve`, then stroke it
 * without, which leaves the path empty for the next part.
 */
#include "CharacterPainter.h"

#include <cmath>

namespace artgen {

void CharacterPainter::Balloon(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  cairo_t* cr = cv.Cr();
  const Color ink = Ui("ink");
  const double cx = w / 2;
  const double cy = h * 0.36;
  const double rx = w * 0.42;
  const double ry = h * 0.34;
  // Filling, stroking and clipping use up the path, so the outline is rebuilt for each of its
  // three uses. Its lowest point is cy + 1.25 ry, or 0.785 h, leaving a gap above the basket at
  // 0.84 h.
  auto envelope = [&]() {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + ry * 1.25);
    cairo_curve_to(cr, cx - rx * 0.5, cy + ry, cx - rx * 1.05, cy + ry * 0.35, cx - rx, cy - ry * 0.1);
    cairo_curve_to(cr, cx - rx * 0.95, cy - ry * 1.1, cx + rx * 0.95, cy - ry * 1.1, cx + rx, cy - ry * 0.1);
    cairo_curve_to(cr, cx + rx * 1.05, cy + ry * 0.35, cx + rx * 0.5, cy + ry, cx, cy + ry * 1.25);
    cairo_close_path(cr);
  };
  // Ropes to the basket.
  const double by = h * 0.84;
  // The ropes start just inside the envelope, at about 0.72 h, and must be drawn before it so that
  // its fill hides their upper ends.
  for (double dx : {-0.2, 0.2}) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + dx * w * 0.6, cy + ry * 1.05);
    cairo_line_to(cr, cx + dx * w * 0.45, by);
    cv.Stroke(ink, 3);
  }
  envelope();
  cv.Fill(Ui("balloonB"), true);
  cv.Stroke(ink, 5);
  // The clip keeps the stripes inside the envelope. It has to be undone before the basket, which
  // lies wholly outside it.
  cairo_save(cr);
  envelope();
  cairo_clip(cr);
  // Three stripes, for i = -2, 0 and 2, with the base colour showing between them. Their tops are
  // centred at -0.56, 0 and 0.56 rx, and all narrow to the same 0.1 rx strip below the envelope's
  // tip. Both ends overshoot the envelope, and the clip trims them.
  for (int i = -2; i <= 2; i += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + i * rx * 0.28 - rx * 0.14, cy - ry * 1.2);
    cairo_curve_to(cr, cx + i * rx * 0.42 - rx * 0.2, cy, cx + i * rx * 0.2 - rx * 0.1, cy + ry, cx - rx * 0.05, cy + ry * 1.3);
    cairo_line_to(cr, cx + rx * 0.05, cy + ry * 1.3);
    cairo_curve_to(cr, cx + i * rx * 0.2 + rx * 0.1, cy + ry, cx + i * rx * 0.42 + rx * 0.2, cy, cx + i * rx * 0.28 + rx * 0.14, cy - ry * 1.2);
    cairo_close_path(cr);
    cv.Fill(Ui("balloonA"), true);
    cv.Stroke(ink, 3);
  }
  cv.PathEllipse(cx - rx * 0.4, cy - ry * 0.45, rx * 0.22, ry * 0.3);
  cv.Fill(Rgb(255, 255, 255, 0.45));
  cairo_restore(cr);
  // The stripes painted over the inner half of the first outline, so it is stroked again.
  envelope();
  cv.Stroke(ink, 5);
  cv.PathRoundedRect(cx - w * 0.14, by, w * 0.28, h * 0.13, 8);
  cv.FillVertical(Ui("basket").Lighten(0.2), Ui("basket").Shade(0.8), by, by + h * 0.13, true);
  cv.Stroke(ink, 4);
  // Three slats at -0.07 w, 0 and 0.07 w from the centre split the basket into four equal parts,
  // stopping 3 units short of its edges.
  for (int i = 1; i < 4; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.14 + i * w * 0.07, by + 3);
    cairo_line_to(cr, cx - w * 0.14 + i * w * 0.07, by + h * 0.13 - 3);
    cv.Stroke(Ui("basket").Darken(0.4), 2);
  }
}

// Frame 0 is the standing pose, and the cycle closes after kWalkFrames. The body rises twice per
// cycle because `bob` takes the absolute sine: a quarter of the way through, it is 0.02 h up with
// the legs 0.08 w to either side, and halfway it is down again. Hips, body, arms and head follow
// `bob`, while the boots stay on `base`.
void CharacterPainter::Santa(Canvas& cv, bool front, int frame) const {
  const double w = cv.Width();
  const double h = cv.Height();
  cairo_t* cr = cv.Cr();
  const Color ink = Ui("ink");
  const Color red = Ui("santaRed");
  const Color white = Ui("beard");
  const double phase = frame * 2 * M_PI / kWalkFrames;
  const double bob = std::fabs(std::sin(phase)) * h * 0.02;
  const double cx = w * 0.5;
  const double base = h * 0.94;
  // Legs swing opposite each other.
  for (int leg = 0; leg < 2; ++leg) {
    const double swing = std::sin(phase + leg * M_PI) * w * 0.08;
    const double lx = cx + (leg ? w * 0.07 : -w * 0.07);
    cairo_new_path(cr);
    cairo_move_to(cr, lx, base - h * 0.22 - bob);
    cairo_line_to(cr, lx + swing, base - h * 0.05);
    // The same line is stroked twice, wide in ink and then narrower in red, which leaves a 0.02 w
    // border on each side. The body drawn later covers the hip ends.
    cv.Stroke(ink, w * 0.12, true);
    cv.Stroke(red.Shade(0.8), w * 0.08);
    cv.PathRoundedRect(lx + swing - w * 0.06, base - h * 0.07, w * 0.14, h * 0.07, 6);
    cv.Fill(Rgb(50, 40, 45), true);
    cv.Stroke(ink, 3);
  }
  const double bodyY = base - h * 0.36 - bob;
  cv.PathEllipse(cx, bodyY, w * 0.24, h * 0.17);
  cv.FillVertical(red.Lighten(0.15), red.Shade(0.85), bodyY - h * 0.17, bodyY + h * 0.17, true);
  cv.Stroke(ink, 4);
  // cairo_rectangle adds to the current path, so the stroke before it must not preserve its path.
  cairo_rectangle(cr, cx - w * 0.235, bodyY + h * 0.02, w * 0.47, h * 0.05);
  cv.Fill(Rgb(40, 30, 35));
  if (front) {
    cv.PathRoundedRect(cx - w * 0.04, bodyY + h * 0.015, w * 0.08, h * 0.06, 3);
    cv.Fill(Ui("yellow"));
  } else {
    // Seen from behind, the sack of presents rides on his back.
    cv.PathEllipse(cx + w * 0.02, bodyY - h * 0.07, w * 0.2, h * 0.13);
    cv.FillVertical(Rgb(206, 160, 104), Rgb(156, 112, 66), bodyY - h * 0.2, bodyY + h * 0.06, true);
    cv.Stroke(ink, 4);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.06, bodyY - h * 0.19);
    cairo_curve_to(cr, cx, bodyY - h * 0.16, cx + w * 0.08, bodyY - h * 0.17, cx + w * 0.1, bodyY - h * 0.2);
    cv.Stroke(ink, 3);
  }
  // Arms swing too.
  for (int arm = 0; arm < 2; ++arm) {
    const double swing = std::sin(phase + arm * M_PI) * w * 0.06;
    const double ax = cx + (arm ? w * 0.22 : -w * 0.22);
    cairo_new_path(cr);
    cairo_move_to(cr, ax, bodyY - h * 0.08);
    cairo_line_to(cr, ax + swing + (arm ? w * 0.04 : -w * 0.04), bodyY + h * 0.06);
    cv.Stroke(ink, w * 0.11, true);
    cv.Stroke(red, w * 0.07);
    // The hand repeats the x of the arm's lower end, so the two expressions must change together.
    cv.PathEllipse(ax + swing + (arm ? w * 0.04 : -w * 0.04), bodyY + h * 0.08, w * 0.045, w * 0.045);
    cv.Fill(white, true);
    cv.Stroke(ink, 2.5);
  }
  const double headY = bodyY - h * 0.23;
  // Both radii come from the width, so the head stays round on a canvas of any proportions. The
  // hat is measured from the same width to keep its fit.
  cv.PathEllipse(cx, headY, w * 0.15, w * 0.15);
  cv.Fill(front ? Ui("skin") : white, true);
  cv.Stroke(ink, 4);
  // Hat with its bobble.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w * 0.15, headY - w * 0.07);
  cairo_curve_to(cr, cx - w * 0.1, headY - w * 0.3, cx + w * 0.12, headY - w * 0.34, cx + w * 0.26, headY - w * 0.18);
  cairo_line_to(cr, cx + w * 0.15, headY - w * 0.07);
  cairo_close_path(cr);
  cv.Fill(red, true);
  cv.Stroke(ink, 3.5);
  // The brim comes after the hat to cover its lower edge. Its radius is half its height, giving
  // round ends.
  cv.PathRoundedRect(cx - w * 0.17, headY - w * 0.11, w * 0.34, w * 0.07, w * 0.035);
  cv.Fill(white, true);
  cv.Stroke(ink, 3);
  cv.PathEllipse(cx + w * 0.27, headY - w * 0.17, w * 0.045, w * 0.045);
  cv.Fill(white, true);
  cv.Stroke(ink, 3);
}

void CharacterPainter::SantaStand(Canvas& cv) const { Santa(cv, true, 0); }

// Both axes use the width as their unit, so the canvas needs to be at least about as high as it is
// wide: the box reaches down to 0.92 of the width.
void CharacterPainter::GiftBox(Canvas& cv) const {
  const double s = cv.Width();
  const Color ink = Ui("ink");
  const Color red = Ui("giftRed");
  const Color ribbon = Ui("giftRibbon");
  cairo_t* cr = cv.Cr();
  cv.PathRoundedRect(s * 0.14, s * 0.42, s * 0.72, s * 0.5, 10);
  cv.FillVertical(red.Lighten(0.1), red.Shade(0.8), s * 0.42, s * 0.92, true);
  cv.Stroke(ink, 5);
  // The lid juts out 0.06 s on each side and overlaps the top 0.04 s of the box, hiding the seam.
  cv.PathRoundedRect(s * 0.08, s * 0.3, s * 0.84, s * 0.16, 8);
  cv.FillVertical(red.Lighten(0.25), red, s * 0.3, s * 0.46, true);
  cv.Stroke(ink, 5);
  cairo_rectangle(cr, s * 0.44, s * 0.3, s * 0.12, s * 0.62);
  cv.Fill(ribbon, true);
  cv.Stroke(ink, 3);
  // `dir` mirrors one loop into the two halves of the bow. Each starts at the centre and returns
  // to the lid 0.12 s to its side, and the knot drawn last covers the point where they meet.
  for (double dir : {-1.0, 1.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.5, s * 0.3);
    cairo_curve_to(cr, s * (0.5 + dir * 0.05), s * 0.08, s * (0.5 + dir * 0.34), s * 0.1, s * (0.5 + dir * 0.12),
                   s * 0.3);
    cairo_close_path(cr);
    cv.Fill(ribbon, true);
    cv.Stroke(ink, 4);
  }
  cv.PathEllipse(s * 0.5, s * 0.3, s * 0.06, s * 0.05);
  cv.Fill(ribbon.Shade(0.85), true);
  cv.Stroke(ink, 3);
}

}  // namespace artgen
