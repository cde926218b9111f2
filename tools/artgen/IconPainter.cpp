/*
 * Paints square icons chosen by name onto a canvas. Paint draws the four item emblems itself, each
 * on a Disc, and passes a name found in GlyphIcons on to DrawGlyph, which has a branch per glyph.
 * Positions are mostly fractions of the canvas width, while many line widths are fixed canvas
 * units. The helpers work on cairo's current path: a shape is laid down first, then InkLine or
 * InkFill outlines and colours it and uses the path up. Later shapes hide earlier ones, so the
 * order of calls within an icon matters.
 */
#include "IconPainter.h"

#include <cmath>

namespace artgen {
namespace {

const Color kWhite = Rgb(255, 255, 255);

// Lays down a five-pointed star but does not paint it; the caller strokes or fills. Ten corners 36
// degrees apart alternate between outer (even i) and inner (odd i). Starting at -pi / 2 puts the
// first tip straight up, because y grows downwards.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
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

// The list is built on the first call and shared afterwards. Paint does not read it, so a new name
// here also needs its own branch there.
const std::vector<std::string>& IconPainter::ItemIcons() {
  static const std::vector<std::string> kNames = {"Item_Undo", "Item_Wand", "Item_Cleaner", "Item_Align"};
  return kNames;
}

// Paint uses this list as the gate to DrawGlyph, so the two must be kept in step. A branch whose
// name is not listed is not reached, and a listed name without a branch would paint nothing while
// Paint still returns true.
const std::vector<std::string>& IconPainter::GlyphIcons() {
  static const std::vector<std::string> kNames = {
      "Lock",     "Check",      "Star",       "Settings", "SoundOn",   "SoundOff",  "MusicOn",
      "MusicOff", "Close",      "Share",      "Collection", "Trophy",  "Calendar",  "Restart",
      "Camera",   "Leaderboard", "Crown",     "Mail",     "Question",  "Globe",     "Medal",
      "Swipe",    "DPad",       "Play",       "Back",     "Hint",      "Gift",      "Store",
      "ShareCamera", "Ages",    "SpecialAges", "MoreGames"};
  return kNames;
}

// A darker ellipse is drawn first and the face 4 units higher, which leaves a dark rim along the
// bottom: on a canvas 128 wide the two end at y = 124 and y = 120. The fixed margins need a canvas
// more than 14 wide for the radii to stay positive. The pale ellipse near the top is a highlight.
void IconPainter::Disc(const Canvas& cv, const Color& c) const {
  const double r = cv.Width() / 2.0;
  cv.PathEllipse(r, r + 3, r - 5, r - 7);
  cv.Fill(c.Shade(0.65));
  cv.PathEllipse(r, r - 1, r - 5, r - 7);
  cv.FillVertical(c.Lighten(0.25), c.Shade(0.9), 0, cv.Height(), true);
  cv.Stroke(Ui("ink"), 4);
  cv.PathEllipse(r, r * 0.55, r * 0.6, r * 0.28);
  cv.Fill(Rgb(255, 255, 255, 0.3));
}

// The ink shows 4.5 units on either side of the white, whatever the width. The first Stroke keeps
// the path for the second, which uses it up.
void IconPainter::InkLine(const Canvas& cv, double width) const {
  cairo_t* cr = cv.Cr();
  cv.Stroke(Ui("ink"), width + 9, true);
  cv.Stroke(kWhite, width);
  (void)cr;
}

// A stroke lies half inside and half outside its path, so it is made twice as wide as wanted and
// the fill then covers the inner half. An outline of 3.5 is stroked at 7. Branches that need a
// gradient do the same by hand with Stroke(ink, 7, true) and FillVertical.
void IconPainter::InkFill(const Canvas& cv, const Color& fill, double outline) const {
  cv.Stroke(Ui("ink"), outline * 2, true);
  cv.Fill(fill);
}

// Names must match exactly. An unknown one returns false before anything is painted. Sizes come
// from the width alone, so the canvas should be square.
bool IconPainter::Paint(Canvas& cv, const std::string& name) const {
  const double s = cv.Width();
  cairo_t* cr = cv.Cr();
  if (name == "Item_Undo") {
    Disc(cv, Ui("blue"));
    cairo_new_path(cr);
    // cairo_arc_negative takes 2 pi off the end angle until it is below the start, so pi + 0.9
    // becomes about -2.24. The arc thus runs from the right over the top to the upper left, ending
    // near (0.35 s, 0.31 s), where the arrowhead is placed.
    cairo_arc_negative(cr, s / 2, s / 2, s * 0.24, -0.3, M_PI + 0.9);
    InkLine(cv, s * 0.08);
    cv.PathPolygon({{s * 0.2, s * 0.3}, {s * 0.42, s * 0.36}, {s * 0.24, s * 0.52}});
    InkFill(cv, kWhite, 4);
    return true;
  }
  if (name == "Item_Wand") {
    Disc(cv, Ui("purple"));
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.3, s * 0.72);
    cairo_line_to(cr, s * 0.58, s * 0.44);
    cv.Stroke(Ui("ink"), s * 0.12, true);
    cv.Stroke(Rgb(90, 60, 120), s * 0.07);
    // The star follows the stick so that it covers the stick's upper end.
    StarPath(cr, s * 0.63, s * 0.38, s * 0.2, s * 0.09);
    InkFill(cv, Ui("yellow"), 3.5);
    for (const Point& p : {Point{s * 0.32, s * 0.34}, Point{s * 0.78, s * 0.64}}) {
      StarPath(cr, p.x, p.y, s * 0.06, s * 0.025);
      cv.Fill(kWhite);
    }
    return true;
  }
  if (name == "Item_Cleaner") {
    Disc(cv, Ui("green"));
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.68, s * 0.22);
    cairo_line_to(cr, s * 0.5, s * 0.52);
    cv.Stroke(Ui("ink"), s * 0.1, true);
    cv.Stroke(Ui("basket"), s * 0.055);
    cv.PathPolygon({{s * 0.42, s * 0.46}, {s * 0.6, s * 0.56}, {s * 0.5, s * 0.8}, {s * 0.22, s * 0.66}});
    InkFill(cv, Ui("yellow"), 3.5);
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      cairo_move_to(cr, s * (0.46 - i * 0.06), s * (0.55 + i * 0.02));
      cairo_line_to(cr, s * (0.38 - i * 0.07), s * (0.72 + i * 0.01));
      cv.Stroke(Ui("orange").Shade(0.8), 3);
    }
    return true;
  }
  if (name == "Item_Align") {
    Disc(cv, Ui("orange"));
    const double u = s * 0.12;
    // A two by two grid: i % 2 is the column and i / 2 the row. Tiles are 1.2 u wide on a step of
    // 1.5 u, leaving gaps of 0.3 u before the outlines. The last tile, i = 3, starts at 0.47 s
    // both ways.
    for (int i = 0; i < 4; ++i) {
      const double x = s * 0.29 + (i % 2) * u * 1.5;
      const double y = s * 0.29 + (i / 2) * u * 1.5;
      cv.PathRoundedRect(x, y, u * 1.2, u * 1.2, 4);
      InkFill(cv, i == 0 ? Ui("yellow") : kWhite, 3);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.32, s * 0.78);
    cairo_line_to(cr, s * 0.7, s * 0.78);
    InkLine(cv, 6);
    cv.PathPolygon({{s * 0.76, s * 0.78}, {s * 0.66, s * 0.7}, {s * 0.66, s * 0.86}});
    InkFill(cv, kWhite, 3);
    return true;
  }
  for (const std::string& n : GlyphIcons()) {
    if (n == name) {
      DrawGlyph(cv, name);
      return true;
    }
  }
  return false;
}

// Paint calls this after finding the name in GlyphIcons. A name that matches no branch draws
// nothing and gives no sign of it.
void IconPainter::DrawGlyph(const Canvas& cv, const std::string& name) const {
  const double s = cv.Width();
  cairo_t* cr = cv.Cr();
  const Color ink = Ui("ink");
  // Points are fractions of the icon size, but w is in canvas units and does not grow with the
  // icon.
  auto line = [&](std::initializer_list<Point> pts, double w) {
    cairo_new_path(cr);
    bool first = true;
    for (const Point& p : pts) {
      if (first) {
        cairo_move_to(cr, p.x * s, p.y * s);
      } else {
        cairo_line_to(cr, p.x * s, p.y * s);
      }
      first = false;
    }
    InkLine(cv, w);
  };
  // The points are taken by value, so scaling them in place leaves the caller's list alone.
  auto poly = [&](std::vector<Point> pts, const Color& fill) {
    for (Point& p : pts) p = {p.x * s, p.y * s};
    cv.PathPolygon(pts);
    InkFill(cv, fill, 3.5);
  };
  auto speaker = [&]() { poly({{0.16, 0.4}, {0.3, 0.4}, {0.48, 0.24}, {0.48, 0.76}, {0.3, 0.6}, {0.16, 0.6}}, kWhite); };
  auto note = [&]() {
    line({{0.42, 0.7}, {0.42, 0.22}, {0.7, 0.16}, {0.7, 0.62}}, 7);
    cv.PathEllipse(s * 0.35, s * 0.72, s * 0.1, s * 0.08);
    InkFill(cv, kWhite, 3.5);
    cv.PathEllipse(s * 0.63, s * 0.64, s * 0.1, s * 0.08);
    InkFill(cv, kWhite, 3.5);
  };
  if (name == "Lock") {
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half of the circle. The line continues down the right leg, and
    // the move_to starts the left leg as a separate piece. Both legs end at 0.5 s, below the top
    // of the body at 0.44 s, so the body hides their ends.
    cairo_arc(cr, s / 2, s * 0.42, s * 0.2, M_PI, 2 * M_PI);
    cairo_line_to(cr, s * 0.7, s * 0.5);
    cairo_move_to(cr, s * 0.3, s * 0.5);
    cairo_line_to(cr, s * 0.3, s * 0.42);
    cv.Stroke(ink, s * 0.14, true);
    cv.Stroke(Ui("grey"), s * 0.07);
    cv.PathRoundedRect(s * 0.2, s * 0.44, s * 0.6, s * 0.42, s * 0.08);
    cv.Stroke(ink, 7, true);
    cv.FillVertical(Ui("yellow"), Ui("orange"), s * 0.44, s * 0.86);
    cv.PathEllipse(s / 2, s * 0.62, s * 0.05, s * 0.06);
    cv.Fill(ink);
  } else if (name == "Check") {
    cv.PathEllipse(s / 2, s / 2, s * 0.42, s * 0.42);
    InkFill(cv, Ui("green"), 3.5);
    line({{0.3, 0.52}, {0.45, 0.66}, {0.72, 0.36}}, 9);
  } else if (name == "Star") {
    // The centre is below the middle because a star reaches further up than down: it spans about
    // 0.09 s to 0.89 s, which looks centred.
    StarPath(cr, s / 2, s * 0.53, s * 0.44, s * 0.2);
    cv.Stroke(ink, 7, true);
    cv.FillVertical(Ui("yellow").Lighten(0.3), Ui("orange"), 0, s);
  } else if (name == "Settings") {
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
      const double a0 = i * M_PI / 8;
      const double r = i % 2 ? s * 0.3 : s * 0.4;
      // Sixteen arcs of 22.5 degrees alternate between the two radii, giving eight teeth. Cairo
      // joins each arc to the end of the last with a straight line, and those lines form the sides
      // of the teeth.
      cairo_arc(cr, s / 2, s / 2, r, a0 - M_PI / 16, a0 + M_PI / 16);
    }
    cairo_close_path(cr);
    InkFill(cv, kWhite, 3.5);
    cv.PathEllipse(s / 2, s / 2, s * 0.12, s * 0.12);
    cv.Fill(ink);
  } else if (name == "SoundOn") {
    speaker();
    cairo_new_path(cr);
    cairo_arc(cr, s * 0.5, s * 0.5, s * 0.14, -0.8, 0.8);
    InkLine(cv, 5);
    cairo_new_path(cr);
    cairo_arc(cr, s * 0.5, s * 0.5, s * 0.28, -0.8, 0.8);
    InkLine(cv, 5);
  } else if (name == "SoundOff") {
    speaker();
    line({{0.6, 0.38}, {0.82, 0.62}}, 6);
    line({{0.82, 0.38}, {0.6, 0.62}}, 6);
  } else if (name == "MusicOn") {
    note();
  } else if (name == "MusicOff") {
    note();
    line({{0.18, 0.2}, {0.84, 0.82}}, 6);
  } else if (name == "Close") {
    line({{0.26, 0.26}, {0.74, 0.74}}, 12);
    line({{0.74, 0.26}, {0.26, 0.74}}, 12);
  } else if (name == "Share") {
    // The links go first so that the three dots cover their ends.
    line({{0.68, 0.28}, {0.32, 0.5}, {0.68, 0.72}}, 5);
    for (const Point& p : {Point{0.68, 0.28}, Point{0.32, 0.5}, Point{0.68, 0.72}}) {
      cv.PathEllipse(p.x * s, p.y * s, s * 0.11, s * 0.11);
      InkFill(cv, kWhite, 3.5);
    }
  } else if (name == "Collection") {
    poly({{0.18, 0.24}, {0.48, 0.3}, {0.48, 0.8}, {0.18, 0.74}}, kWhite);
    poly({{0.82, 0.24}, {0.52, 0.3}, {0.52, 0.8}, {0.82, 0.74}}, kWhite);
    line({{0.26, 0.42}, {0.42, 0.45}}, 2);
    line({{0.58, 0.45}, {0.74, 0.42}}, 2);
  } else if (name == "Trophy") {
    cairo_new_path(cr);
    cairo_arc(cr, s * 0.28, s * 0.36, s * 0.1, M_PI * 0.5, M_PI * 1.5);
    // Without a new sub-path cairo would draw a line from the left handle across to the right one.
    // Both handles are painted before the cup, which then hides their inner ends.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, s * 0.72, s * 0.36, s * 0.1, M_PI * 0.5, -M_PI * 0.5);
    cv.Stroke(ink, 11, true);
    cv.Stroke(Ui("yellow"), 5);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.28, s * 0.2);
    cairo_line_to(cr, s * 0.72, s * 0.2);
    cairo_curve_to(cr, s * 0.72, s * 0.5, s * 0.62, s * 0.58, s * 0.5, s * 0.58);
    cairo_curve_to(cr, s * 0.38, s * 0.58, s * 0.28, s * 0.5, s * 0.28, s * 0.2);
    cairo_close_path(cr);
    cv.Stroke(ink, 7, true);
    cv.FillVertical(Ui("yellow").Lighten(0.3), Ui("orange"), s * 0.2, s * 0.6);
    poly({{0.44, 0.58}, {0.56, 0.58}, {0.58, 0.72}, {0.42, 0.72}}, Ui("orange"));
    poly({{0.3, 0.72}, {0.7, 0.72}, {0.7, 0.82}, {0.3, 0.82}}, Ui("yellow"));
  } else if (name == "Calendar") {
    cv.PathRoundedRect(s * 0.18, s * 0.22, s * 0.64, s * 0.6, s * 0.08);
    InkFill(cv, kWhite, 3.5);
    cv.PathRoundedRect(s * 0.18, s * 0.22, s * 0.64, s * 0.18, s * 0.06);
    InkFill(cv, Ui("red"), 3.5);
    for (int i = 0; i < 6; ++i) {
      // Three columns by two rows. The highlighted i = 4 is column 1, row 1, the middle of the
      // lower row.
      cv.PathRoundedRect(s * (0.26 + (i % 3) * 0.17), s * (0.48 + (i / 3) * 0.15), s * 0.12, s * 0.1, 3);
      cv.Fill(i == 4 ? Ui("orange") : Ui("inkSoft").WithAlpha(0.5));
    }
    line({{0.34, 0.16}, {0.34, 0.28}}, 4);
    line({{0.66, 0.16}, {0.66, 0.28}}, 4);
  } else if (name == "Restart") {
    cairo_new_path(cr);
    // The sweep covers 1.8 pi, or 324 degrees, and leaves a gap at the top. The arrowhead below
    // sits on the start of the arc, near (0.62 s, 0.27 s).
    cairo_arc(cr, s / 2, s / 2, s * 0.26, -M_PI * 0.35, M_PI * 1.45);
    InkLine(cv, 8);
    poly({{0.62, 0.14}, {0.8, 0.3}, {0.58, 0.36}}, kWhite);
  } else if (name == "Camera" || name == "ShareCamera") {
    if (name == "ShareCamera") {
      // Share a photo: a camera on a rounded pink tile with a small heart.
      cv.PathRoundedRect(s * 0.08, s * 0.08, s * 0.84, s * 0.84, s * 0.22);
      cv.Stroke(ink, 7, true);
      cv.FillVertical(Ui("red").Lighten(0.35), Ui("red"), s * 0.08, s * 0.92);
      cv.PathRoundedRect(s * 0.2, s * 0.34, s * 0.6, s * 0.4, s * 0.08);
      InkFill(cv, kWhite, 3);
      poly({{0.38, 0.34}, {0.43, 0.26}, {0.57, 0.26}, {0.62, 0.34}}, kWhite);
      cv.PathEllipse(s / 2, s * 0.54, s * 0.12, s * 0.12);
      InkFill(cv, Ui("blue"), 3);
      cairo_new_path(cr);
      cairo_move_to(cr, s * 0.74, s * 0.3);
      // Two curves form the heart: down the left side from the notch to the tip at 0.38 s, then
      // back up the right.
      cairo_curve_to(cr, s * 0.68, s * 0.22, s * 0.6, s * 0.3, s * 0.74, s * 0.38);
      cairo_curve_to(cr, s * 0.88, s * 0.3, s * 0.8, s * 0.22, s * 0.74, s * 0.3);
      cv.Fill(Ui("yellow"), true);
      cv.Stroke(ink, 2.5);
    } else {
      cv.PathRoundedRect(s * 0.14, s * 0.3, s * 0.72, s * 0.48, s * 0.1);
      InkFill(cv, kWhite, 3.5);
      poly({{0.36, 0.3}, {0.42, 0.2}, {0.58, 0.2}, {0.64, 0.3}}, kWhite);
      cv.PathEllipse(s / 2, s * 0.54, s * 0.15, s * 0.15);
      InkFill(cv, Ui("blue"), 3.5);
    }
  } else if (name == "Leaderboard") {
    poly({{0.14, 0.5}, {0.38, 0.5}, {0.38, 0.8}, {0.14, 0.8}}, kWhite);
    poly({{0.38, 0.3}, {0.62, 0.3}, {0.62, 0.8}, {0.38, 0.8}}, Ui("yellow"));
    poly({{0.62, 0.58}, {0.86, 0.58}, {0.86, 0.8}, {0.62, 0.8}}, kWhite);
  } else if (name == "Crown") {
    poly({{0.16, 0.72}, {0.16, 0.32}, {0.34, 0.5}, {0.5, 0.24}, {0.66, 0.5}, {0.84, 0.32}, {0.84, 0.72}},
         Ui("yellow"));
    poly({{0.16, 0.72}, {0.84, 0.72}, {0.84, 0.82}, {0.16, 0.82}}, Ui("orange"));
  } else if (name == "Mail") {
    cv.PathRoundedRect(s * 0.14, s * 0.26, s * 0.72, s * 0.5, s * 0.06);
    InkFill(cv, kWhite, 3.5);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.16, s * 0.3);
    cairo_line_to(cr, s * 0.5, s * 0.55);
    cairo_line_to(cr, s * 0.84, s * 0.3);
    cv.Stroke(ink, 4);
  } else if (name == "Question") {
    cv.Text("?", s / 2, s / 2, s * 0.8, kWhite, ink, 8);
  } else if (name == "Globe") {
    cv.PathEllipse(s / 2, s / 2, s * 0.36, s * 0.36);
    InkFill(cv, kWhite, 3.5);
    cv.PathEllipse(s / 2, s / 2, s * 0.16, s * 0.36);
    cv.Stroke(ink, 3.5);
    for (double y : {0.36, 0.5, 0.64}) {
      // Half the chord of the circle at that height, so the line ends on the rim: 0.36 at y = 0.5
      // and about 0.33 at y = 0.36. The max keeps the root valid if a height outside the circle
      // were listed.
      const double half = std::sqrt(std::max(0.0, 0.36 * 0.36 - (y - 0.5) * (y - 0.5)));
      cairo_new_path(cr);
      cairo_move_to(cr, s * (0.5 - half), s * y);
      cairo_line_to(cr, s * (0.5 + half), s * y);
      cv.Stroke(ink, 3.5);
    }
  } else if (name == "Medal") {
    poly({{0.32, 0.12}, {0.46, 0.12}, {0.56, 0.42}, {0.44, 0.46}}, Ui("blue"));
    poly({{0.68, 0.12}, {0.54, 0.12}, {0.44, 0.42}, {0.56, 0.46}}, Ui("red"));
    // The disc comes after both ribbons and hides their crossed lower ends.
    cv.PathEllipse(s / 2, s * 0.62, s * 0.22, s * 0.22);
    cv.Stroke(ink, 7, true);
    cv.FillVertical(Ui("yellow").Lighten(0.3), Ui("orange"), s * 0.4, s * 0.84);
    StarPath(cr, s / 2, s * 0.63, s * 0.11, s * 0.05);
    cv.Fill(kWhite);
  } else if (name == "Swipe") {
    line({{0.2, 0.42}, {0.72, 0.2}}, 6);
    poly({{0.78, 0.17}, {0.62, 0.14}, {0.7, 0.3}}, kWhite);
    cv.PathRoundedRect(s * 0.36, s * 0.42, s * 0.2, s * 0.42, s * 0.1);
    InkFill(cv, Ui("skin"), 3.5);
  } else if (name == "DPad") {
    // Four arrows on the board's diagonals around a centre dot.
    for (int i = 0; i < 4; ++i) {
      const double ang = M_PI / 4 + i * M_PI / 2;
      const double ca = std::cos(ang);
      const double sa = std::sin(ang);
      const double tip = 0.47;
      const double back = 0.27;
      const double half = 0.13;
      // The tip lies along (ca, sa), and the two back corners are pushed sideways along the
      // perpendicular (-sa, ca). For i = 0 the tip is about (0.83, 0.83) and the corners are
      // (0.60, 0.78) and (0.78, 0.60).
      poly({{0.5 + ca * tip, 0.5 + sa * tip},
            {0.5 + ca * back - sa * half, 0.5 + sa * back + ca * half},
            {0.5 + ca * back + sa * half, 0.5 + sa * back - ca * half}},
           kWhite);
    }
    cv.PathEllipse(s / 2, s / 2, s * 0.08, s * 0.08);
    InkFill(cv, kWhite, 3.5);
  } else if (name == "Play") {
    poly({{0.34, 0.22}, {0.78, 0.5}, {0.34, 0.78}}, kWhite);
  } else if (name == "Back") {
    line({{0.74, 0.5}, {0.3, 0.5}}, 10);
    // The head is drawn over the shaft, whose end at 0.3 lies inside it.
    poly({{0.18, 0.5}, {0.42, 0.28}, {0.42, 0.72}}, kWhite);
  } else if (name == "Hint") {
    cv.PathEllipse(s / 2, s * 0.42, s * 0.24, s * 0.24);
    InkFill(cv, Ui("yellow"), 3.5);
    cv.PathRoundedRect(s * 0.38, s * 0.6, s * 0.24, s * 0.18, 4);
    InkFill(cv, Ui("grey"), 3.5);
    line({{0.42, 0.84}, {0.58, 0.84}}, 4);
  } else if (name == "Gift") {
    cv.PathRoundedRect(s * 0.18, s * 0.42, s * 0.64, s * 0.42, 6);
    InkFill(cv, Ui("giftRed"), 3.5);
    cv.PathRoundedRect(s * 0.14, s * 0.3, s * 0.72, s * 0.14, 6);
    InkFill(cv, Ui("giftRed").Lighten(0.15), 3.5);
    // No cairo_new_path comes first, so this relies on the InkFill above having used up its path.
    // The ribbon runs from the top of the lid at 0.3 s to the foot of the box at 0.84 s.
    cairo_rectangle(cr, s * 0.45, s * 0.3, s * 0.1, s * 0.54);
    cv.Fill(Ui("giftRibbon"));
    cv.PathEllipse(s * 0.38, s * 0.24, s * 0.1, s * 0.07);
    InkFill(cv, Ui("giftRibbon"), 3);
    cv.PathEllipse(s * 0.62, s * 0.24, s * 0.1, s * 0.07);
    InkFill(cv, Ui("giftRibbon"), 3);
  } else if (name == "Store") {
    poly({{0.2, 0.34}, {0.8, 0.34}, {0.74, 0.84}, {0.26, 0.84}}, kWhite);
    cairo_new_path(cr);
    cairo_arc(cr, s / 2, s * 0.34, s * 0.14, M_PI, 2 * M_PI);
    cv.Stroke(ink, 5);
  } else if (name == "Ages") {
    // The two triangles meet at the centre point, and the bars come last to cover their outer
    // edges.
    poly({{0.3, 0.18}, {0.7, 0.18}, {0.5, 0.5}}, Ui("yellow"));
    poly({{0.5, 0.5}, {0.7, 0.82}, {0.3, 0.82}}, Ui("yellow"));
    line({{0.24, 0.16}, {0.76, 0.16}}, 4);
    line({{0.24, 0.84}, {0.76, 0.84}}, 4);
  } else if (name == "SpecialAges") {
    poly({{0.12, 0.8}, {0.42, 0.28}, {0.72, 0.8}}, Ui("yellow"));
    StarPath(cr, s * 0.74, s * 0.3, s * 0.16, s * 0.07);
    InkFill(cv, kWhite, 3);
  } else if (name == "MoreGames") {
    cv.PathRoundedRect(s * 0.12, s * 0.32, s * 0.76, s * 0.4, s * 0.2);
    InkFill(cv, kWhite, 3.5);
    // Two short crossing lines make a plus sign, centred at (0.36, 0.52).
    line({{0.3, 0.52}, {0.42, 0.52}}, 3);
    line({{0.36, 0.46}, {0.36, 0.58}}, 3);
    cv.PathEllipse(s * 0.64, s * 0.48, s * 0.04, s * 0.04);
    cv.Fill(Ui("red"));
    cv.PathEllipse(s * 0.72, s * 0.56, s * 0.04, s * 0.04);
    cv.Fill(Ui("blue"));
  }
}

}  // namespace artgen
