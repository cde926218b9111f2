/*
 * Draws the interface pictures: buttons, panels, badges, gauges, arrows, and composed scenes such
 * as the icon and the title. Each method fills a canvas supplied by the caller and mostly derives
 * its layout from that canvas's size, while margins and line widths are often fixed pixels.
 * Colours come from the interface palette through Ui. Simple pieces share Raised for their glossy
 * look; the scenes have TilePainter and BuildingPainter paint on temporary canvases and then scale
 * those into place, lined up by their pivots.
 */
#include "UiPainter.h"

#include <cmath>
#include <cstdio>

#include "BuildingPainter.h"
#include "TilePainter.h"

namespace artgen {

std::string UiPainter::BorderMeta(int left, int bottom, int right, int top) {
  char buf[96];
  // The values go out in the order left, bottom, right, top. The buffer holds the longest case: 23
  // fixed characters, four numbers of up to 11 and the terminator make 68 of 96 bytes.
  std::snprintf(buf, sizeof buf, "{ \"border\": [%d, %d, %d, %d] }\n", left, bottom, right, top);
  return buf;
}

void UiPainter::Raised(const Canvas& cv, double x, double y, double w, double h, double r, const Color& c) const {
  // Two equal shapes are stacked, the dark one lower by lip, so a strip of it shows as the
  // button's thickness. With h = 100 the face covers 0 to 93 and the dark shape 7 to 100. Below a
  // height of about 57 the minimum of 4 applies.
  const double lip = std::max(4.0, h * 0.07);
  const Color ink = Ui("ink");
  cv.PathRoundedRect(x, y + lip, w, h - lip, r);
  // Passing true keeps the path alive, so the stroke that follows outlines the same shape.
  cv.Fill(c.Shade(0.7), true);
  cv.Stroke(ink, 4);
  cv.PathRoundedRect(x, y, w, h - lip, r);
  cv.FillVertical(c.Lighten(0.18), c.Shade(0.95), y, y + h - lip, true);
  cv.Stroke(ink, 4);
  cv.PathRoundedRect(x + r * 0.35, y + 5, w - r * 0.7, (h - lip) * 0.36, r * 0.6);
  cv.FillVertical(Rgb(255, 255, 255, 0.55), Rgb(255, 255, 255, 0.05), y + 5, y + 5 + (h - lip) * 0.36);
}

void UiPainter::RoundButton(Canvas& cv, const std::string& color) const {
  const double s = cv.Width();
  Raised(cv, 4, 4, s - 8, s - 8, (s - 8) / 2, Ui(color));
}

void UiPainter::WideButton(Canvas& cv, const std::string& color) const {
  Raised(cv, 4, 4, cv.Width() - 8, cv.Height() - 8, 44, Ui(color));
}

void UiPainter::Tab(Canvas& cv, bool active) const {
  const double w = cv.Width();
  const double h = cv.Height();
  cairo_t* cr = cv.Cr();
  const double r = 36;
  auto path = [&](double inset) {
    cairo_new_path(cr);
    cairo_move_to(cr, 3 + inset, h);
    // cairo_arc first draws a straight line from the current point to the start of the arc, which
    // supplies the tab's left side and its top edge.
    cairo_arc(cr, 3 + r, 3 + r, r - inset, M_PI, 1.5 * M_PI);
    cairo_arc(cr, w - 3 - r, 3 + r, r - inset, 1.5 * M_PI, 2 * M_PI);
    cairo_line_to(cr, w - 3 - inset, h);
    cairo_close_path(cr);
  };
  // An active tab ends in the plain panel colour at its bottom edge, while an inactive one is
  // darker and gets a shadow strip there, as if it lay behind.
  const Color c = active ? Ui("panel") : Ui("paperShade").Shade(0.85);
  path(0);
  cv.FillVertical(c.Lighten(0.2), c, 0, h, true);
  cv.Stroke(Ui("ink"), 4);
  if (active) {
    cairo_rectangle(cr, 12, 8, w - 24, 8);
    cv.Fill(Ui("orange").WithAlpha(0.9));
  } else {
    cairo_rectangle(cr, 4, h - 10, w - 8, 10);
    cv.Fill(Rgb(0, 0, 0, 0.12));
  }
}

void UiPainter::Panel(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  cv.PathRoundedRect(6, 12, w - 12, h - 14, 46);
  cv.Fill(Rgb(0, 0, 0, 0.18));
  // The frame ends at h - 10 and the shadow at h - 2, so eight pixels of shadow show below. The
  // paper is inset by 12 pixels on each side of the frame; its height, h - 38, includes the
  // frame's own raised bottom edge.
  cv.PathRoundedRect(4, 4, w - 8, h - 14, 44);
  cv.Fill(Ui("panelEdge"), true);
  cv.Stroke(Ui("ink"), 4);
  cv.PathRoundedRect(16, 16, w - 32, h - 38, 32);
  cv.FillVertical(Ui("paper"), Ui("panel"), 16, h - 22, true);
  cv.Stroke(Ui("panelEdge").Shade(0.85), 2);
}

void UiPainter::PanelHeader(Canvas& cv) const { Raised(cv, 4, 4, cv.Width() - 8, cv.Height() - 8, 36, Ui("panelHeader")); }

void UiPainter::Overlay(Canvas& cv) const {
  cairo_rectangle(cv.Cr(), 0, 0, cv.Width(), cv.Height());
  cv.Fill(Rgb(20, 16, 40, 0.6));
}

void UiPainter::Divider(Canvas& cv, bool vertical) const {
  const double w = cv.Width();
  const double h = cv.Height();
  // Half of the shorter side as radius gives the line round ends, so the caller's flag has to
  // match the canvas's proportions.
  cv.PathRoundedRect(0, 0, w, h, vertical ? w / 2 : h / 2);
  cv.Fill(Ui("inkSoft").WithAlpha(0.45));
}

void UiPainter::Plate(Canvas& cv) const {
  const double h = cv.Height();
  cv.PathRoundedRect(3, 3, cv.Width() - 6, h - 6, (h - 6) / 2);
  cv.FillVertical(Ui("ink").Lighten(0.15), Ui("ink"), 0, h, true);
  cv.Stroke(Ui("ink").Darken(0.4), 3);
}

void UiPainter::Gauge(Canvas& cv, bool fill) const {
  const double h = cv.Height();
  // Track and fill use the same outline, so one can be laid over the other and fits exactly.
  cv.PathRoundedRect(3, 3, cv.Width() - 6, h - 6, (h - 6) / 2);
  if (fill) {
    cv.FillVertical(Ui("green").Lighten(0.3), Ui("green").Shade(0.85), 0, h, true);
    cv.Stroke(Ui("green").Darken(0.45), 3);
    cv.PathRoundedRect(12, 7, cv.Width() - 24, h * 0.3, h * 0.15);
    cv.Fill(Rgb(255, 255, 255, 0.5));
  } else {
    cv.FillVertical(Ui("ink").Shade(0.8), Ui("ink").Lighten(0.2), 0, h, true);
    cv.Stroke(Ui("ink").Darken(0.4), 3);
  }
}

void UiPainter::CountBadge(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cv.PathEllipse(c, c, c - 3, c - 3);
  cv.FillVertical(Rgb(255, 255, 255), Ui("paperShade"), 0, cv.Height(), true);
  cv.Stroke(Ui("ink"), 3.5);
}

void UiPainter::LevelBadge(Canvas& cv, int level) const {
  const std::vector<Color>& colours = params_.levelBadgeColors;
  // A count of 1 for an empty list keeps the remainder and the division below defined; the badge
  // is then blue.
  const std::size_t count = colours.empty() ? 1 : colours.size();
  // Levels count from 1. With five colours, level 12 gives 11 % 5 = 1, the second colour, and 11 /
  // 5 = 2 rings for the completed rounds. Level 0 would wrap to a huge unsigned number.
  const Color fill = colours.empty() ? Ui("blue") : colours[static_cast<std::size_t>(level - 1) % count];
  const int rings = static_cast<int>(static_cast<std::size_t>(level - 1) / count);
  const double c = cv.Width() / 2.0;
  cv.PathEllipse(c, c + 2, c - 4, c - 4);
  cv.Fill(Rgb(0, 0, 0, 0.28));
  cv.PathEllipse(c, c, c - 5, c - 5);
  cv.FillVertical(fill.Lighten(0.25), fill.Shade(0.82), 0, cv.Height(), true);
  cv.Stroke(Ui("ink"), 4);
  for (int r = 0; r < rings; ++r) {
    cv.PathEllipse(c, c, c - 12 - r * 6, c - 12 - r * 6);
    cv.Stroke(Rgb(255, 255, 255, 0.9), 3);
  }
  const std::string number = std::to_string(level);
  // Numbers of two or more digits get a smaller size so that they stay inside the circle.
  cv.Text(number, c, c + 1, number.size() > 1 ? c * 0.95 : c * 1.15, Rgb(255, 255, 255), Ui("ink"), 7);
}

void UiPainter::NotiDot(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cv.PathEllipse(c, c, c - 3, c - 3);
  cv.FillVertical(Ui("red").Lighten(0.2), Ui("red").Shade(0.85), 0, cv.Height(), true);
  cv.Stroke(Rgb(255, 255, 255), 4);
  cv.Text("!", c, c + 1, c * 1.2, Rgb(255, 255, 255), Ui("ink"), 0);
}

void UiPainter::NewBadge(Canvas& cv) const {
  // No word on it: the layout puts the translated "new" label on top.
  Raised(cv, 3, 3, cv.Width() - 6, cv.Height() - 6, (cv.Height() - 6) / 2, Ui("red"));
}

void UiPainter::Selected(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cv.PathEllipse(c, c, c - 4, c - 4);
  cv.FillVertical(Ui("green").Lighten(0.25), Ui("green").Shade(0.85), 0, cv.Height(), true);
  cv.Stroke(Ui("ink"), 4);
  cairo_t* cr = cv.Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, c * 0.55, c * 1.02);
  cairo_line_to(cr, c * 0.88, c * 1.35);
  cairo_line_to(cr, c * 1.45, c * 0.68);
  // The tick is stroked twice, wide in ink and then narrower in white, which leaves a dark rim of
  // 0.07 c on each side: 3.5 pixels for c = 50. The path is built again because the first stroke
  // used it up.
  cv.Stroke(Ui("ink"), c * 0.34);
  cairo_new_path(cr);
  cairo_move_to(cr, c * 0.55, c * 1.02);
  cairo_line_to(cr, c * 0.88, c * 1.35);
  cairo_line_to(cr, c * 1.45, c * 0.68);
  cv.Stroke(Rgb(255, 255, 255), c * 0.2);
}

void UiPainter::Loading(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  for (int i = 0; i < 10; ++i) {
    // Starts at the top and goes clockwise, since y points down. From the first dot to the last
    // the radius grows from 0.08 c to 0.188 c and the opacity from 0.25 to 0.925, which looks like
    // a turning tail.
    const double a = i * 2 * M_PI / 10 - M_PI / 2;
    const double r = c * (0.08 + 0.012 * i);
    cv.PathEllipse(c + std::cos(a) * c * 0.7, c + std::sin(a) * c * 0.7, r, r);
    cv.Fill(Rgb(255, 255, 255, 0.25 + 0.075 * i));
  }
}

void UiPainter::TabGlow(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  cv.PathEllipse(w / 2, h / 2, w / 2, h / 2);
  // The gradient reaches zero opacity at half the width, so the glow ends softly at the left and
  // right edges.
  cv.FillRadial(Ui("yellow").WithAlpha(0.9), Ui("yellow").WithAlpha(0.0), w / 2, h / 2, w / 2);
}

void UiPainter::PadBackground(Canvas& cv) const {
  const double c = cv.Width() / 2.0;
  cv.PathEllipse(c, c, c - 4, c - 4);
  cv.FillRadial(Rgb(60, 55, 90, 0.35), Rgb(40, 35, 70, 0.55), c, c, c, true);
  cv.Stroke(Rgb(255, 255, 255, 0.6), 4);
  cairo_t* cr = cv.Cr();
  // A diamond echoing the board's tiles.
  cv.PathPolygon({{c, c * 0.45}, {c * 1.55, c}, {c, c * 1.55}, {c * 0.45, c}});
  cv.Fill(Rgb(255, 255, 255, 0.18), true);
  cv.Stroke(Rgb(255, 255, 255, 0.5), 3);
  (void)cr;
}

void UiPainter::PadArrow(Canvas& cv, int direction, bool highlight) const {
  // Screen angles (y down): Upper up-left, Left down-left, Right up-right, Lower down-right.
  static const double kAngle[4] = {-0.75 * M_PI, 0.75 * M_PI, -0.25 * M_PI, 0.25 * M_PI};
  const double c = cv.Width() / 2.0;
  cairo_t* cr = cv.Cr();
  // The glow is painted before the rotation and beneath the arrow.
  if (highlight) {
    cv.PathEllipse(c, c, c, c);
    cv.FillRadial(Ui("yellow").WithAlpha(0.95), Ui("yellow").WithAlpha(0.0), c, c, c);
  }
  cairo_save(cr);
  cairo_translate(cr, c, c);
  // The arrow is defined once, pointing right, and turned into place. direction indexes the table
  // without a check and has to be 0 to 3.
  cairo_rotate(cr, kAngle[direction]);
  cv.PathPolygon({{c * 0.75, 0}, {c * 0.05, -c * 0.6}, {c * 0.05, -c * 0.25}, {-c * 0.6, -c * 0.25},
                  {-c * 0.6, c * 0.25}, {c * 0.05, c * 0.25}, {c * 0.05, c * 0.6}});
  const Color body = highlight ? Ui("orange") : Ui("blue");
  // The gradient is set while the rotation is active, so it turns with the arrow and shades across
  // the shaft whichever way it points.
  cv.FillVertical(body.Lighten(0.3), body.Shade(0.85), -c * 0.6, c * 0.6, true);
  // The wide white line goes first and keeps the path; the thin ink line then runs along its
  // middle.
  cv.Stroke(Rgb(255, 255, 255), 6, true);
  cv.Stroke(Ui("ink"), 2.5);
  cairo_restore(cr);
}

void UiPainter::CardFrame(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  cv.PathRoundedRect(10, 16, w - 20, h - 20, 18);
  cv.Fill(Rgb(0, 0, 0, 0.22));
  cv.PathRoundedRect(6, 6, w - 12, h - 16, 16);
  cv.FillVertical(Rgb(255, 255, 255), Rgb(244, 240, 232), 0, h, true);
  cv.Stroke(Ui("ink").WithAlpha(0.6), 3);
  // The photo window: transparent, edged by a thin shadow line.
  cairo_t* cr = cv.Cr();
  // CLEAR erases to full transparency whatever the source colour is. OVER has to be set again
  // before the next stroke, which would otherwise erase as well.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // The window runs from 40 to h - 180 and leaves the lower part of the card for a caption. The
  // canvas has to be wider than 80 and higher than 220 for a window to remain.
  cairo_rectangle(cr, 40, 40, w - 80, h - 220);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_rectangle(cr, 40, 40, w - 80, h - 220);
  cv.Stroke(Rgb(0, 0, 0, 0.25), 3);
}

void UiPainter::MakerLogo(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  const double s = h * 0.7;
  // The square spans 1.55 s to 0.55 s left of the middle, so its centre is at 1.05 s, where the
  // letter is placed.
  Raised(cv, w / 2 - s * 1.55, h / 2 - s / 2, s, s, s * 0.28, Ui("teal"));
  cv.Text("Q", w / 2 - s * 1.05, h / 2 - 4, s * 0.7, Rgb(255, 255, 255), Ui("ink"), 8);
  cv.Text("QUENNET", w / 2 + s * 0.45, h / 2, h * 0.26, Ui("ink"), Rgb(255, 255, 255), 0);
}

void UiPainter::AppIcon(Canvas& cv) const {
  const double s = cv.Width();
  cv.PathRoundedRect(0, 0, s, s, s * 0.22);
  cv.FillVertical(Ui("sky"), Ui("teal"), 0, s);
  const BuildingPainter bp(params_);
  const TilePainter tp(params_);
  Canvas tile(tp.Width(), tp.Height());
  tp.Paint(tile, 1);
  Canvas wonder(params_.buildingWidth, params_.buildingHeight);
  bp.Paint(wonder, 4, 19, false);
  // The building stands on the tile's centre; together they fill about two thirds of the icon.
  const double sc = s * 0.62 / tp.Width();
  cairo_t* cr = cv.Cr();
  const double baseY = s * 0.80;
  cairo_save(cr);
  // PivotY counts from the bottom, so 1 - PivotY is the pivot's share from the top. Subtracting
  // that part puts the diamond's centre at baseY; the building below does the same with its own
  // pivot and so stands on that point, although the two canvases differ in height.
  cairo_translate(cr, s / 2 - tp.Width() * sc / 2, baseY - tp.Height() * sc * (1 - tp.PivotY()));
  cairo_scale(cr, sc, sc);
  cairo_set_source_surface(cr, tile.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, s / 2 - wonder.Width() * sc / 2, baseY - wonder.Height() * sc * (1 - bp.PivotY()));
  cairo_scale(cr, sc, sc);
  cairo_set_source_surface(cr, wonder.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void UiPainter::Title(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  // A little isometric scene above the name: three tiles, three buildings of different ages.
  const BuildingPainter bp(params_);
  const TilePainter tp(params_);
  const struct { int age, level; double dx, dy; } parts[3] = {{2, 12, -150, 10}, {4, 19, 0, -30}, {6, 16, 150, 10}};
  cairo_t* cr = cv.Cr();
  for (const auto& part : parts) {
    Canvas tile(tp.Width(), tp.Height());
    // The tile look is matched to the building by hand: sand for age 6, paving for age 4, grass
    // for the remaining one.
    tp.Paint(tile, part.age == 6 ? 3 : part.age == 4 ? 1 : 0);
    Canvas b(params_.buildingWidth, params_.buildingHeight);
    bp.Paint(b, part.age, part.level, false);
    const double sc = 0.42;
    cairo_save(cr);
    // dx and dy move a whole pair in canvas pixels, outside the scaling. A tile and its building
    // have to use the same offset, or the building would leave its tile.
    cairo_translate(cr, w / 2 + part.dx - tp.Width() * sc / 2, h * 0.52 + part.dy - tp.Height() * sc * (1 - tp.PivotY()));
    cairo_scale(cr, sc, sc);
    cairo_set_source_surface(cr, tile.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2 + part.dx - b.Width() * sc / 2, h * 0.52 + part.dy - b.Height() * sc * (1 - bp.PivotY()));
    cairo_scale(cr, sc, sc);
    cairo_set_source_surface(cr, b.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // The name is layered: a dark copy six pixels lower as shadow, one with a wide ink outline, and
  // one with a thin white outline, around which the ink still shows.
  cv.Text("Glyphora", w / 2, h * 0.78 + 6, h * 0.26, Ui("ink"), Ui("ink"), 18);
  cv.Text("Glyphora", w / 2, h * 0.78, h * 0.26, Ui("yellow"), Ui("ink"), 10);
  cv.Text("Glyphora", w / 2, h * 0.78, h * 0.26, Ui("yellow"), Rgb(255, 255, 255), 3);
}

void UiPainter::AgeIcon(Canvas& cv, int age) const {
  const double c = cv.Width() / 2.0;
  const Palette& pal = params_.agePalettes[age];
  cv.PathEllipse(c, c, c - 5, c - 5);
  cv.FillVertical(pal.Get("skyTop"), pal.Get("skyBottom"), 0, cv.Height(), true);
  cv.Stroke(Ui("ink"), 5);
  cairo_t* cr = cv.Cr();
  cairo_save(cr);
  cv.PathEllipse(c, c, c - 7, c - 7);
  // The clip keeps ground and building inside the circle. It is set after the save, so the restore
  // below removes it together with the scaling, and the final ring can be drawn over the cut edge.
  cairo_clip(cr);
  cv.PathEllipse(c, c * 1.75, c * 1.1, c * 0.5);
  cv.Fill(pal.Get("near"));
  const BuildingPainter bp(params_);
  Canvas b(params_.buildingWidth, params_.buildingHeight);
  // The level count of an age is also its highest level, so the icon shows the age's last
  // building. age has to be valid for both tables.
  bp.Paint(b, age, params_.ageLevelCounts[age], false);
  // The scale makes the building canvas 90 percent of the icon's width in height: on a square icon
  // of 100 pixels it reaches from 7 to 97.
  const double sc = cv.Width() * 0.9 / params_.buildingHeight;
  cairo_translate(cr, c - b.Width() * sc / 2, cv.Height() * 0.97 - b.Height() * sc);
  cairo_scale(cr, sc, sc);
  cairo_set_source_surface(cr, b.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cv.PathEllipse(c, c, c - 5, c - 5);
  cv.Stroke(Ui("ink"), 5);
}

void UiPainter::TutorialSwipe(Canvas& cv) const {
  const double w = cv.Width();
  const double h = cv.Height();
  const TilePainter tp(params_);
  const BuildingPainter bp(params_);
  cairo_t* cr = cv.Cr();
  const double sc = 0.5;
  // A strip of three tiles; two level-2 huts about to merge.
  for (int i = 2; i >= 0; --i) {
    Canvas tile(tp.Width(), tp.Height());
    tp.Paint(tile, 0);
    const double x = w / 2 + (i - 1) * tp.Width() * sc / 2 - tp.Width() * sc / 2;
    const double y = h * 0.55 - (i - 1) * params_.tileHeight * sc / 2 - tp.Height() * sc * (1 - tp.PivotY());
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, sc, sc);
    cairo_set_source_surface(cr, tile.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // A second loop, so that no tile can cover a building. Leaving out 1 keeps the middle tile empty
  // between the two equal buildings.
  for (int i : {2, 0}) {
    Canvas b(params_.buildingWidth, params_.buildingHeight);
    bp.Paint(b, 0, 3, false);
    const double x = w / 2 + (i - 1) * tp.Width() * sc / 2 - b.Width() * sc / 2;
    const double y = h * 0.55 - (i - 1) * params_.tileHeight * sc / 2 - b.Height() * sc * (1 - bp.PivotY());
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, sc, sc);
    cairo_set_source_surface(cr, b.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // The swipe arrow along the diagonal and the finger that draws it, the whole hand inside the
  // picture.
  const Point a{w * 0.3, h * 0.74};
  const Point b{w * 0.68, h * 0.51};
  cairo_new_path(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  // Ink at 22 under yellow at 12 leaves a border of 5 pixels on each side of the shaft.
  cv.Stroke(Ui("ink"), 22);
  cairo_new_path(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cv.Stroke(Ui("yellow"), 12);
  // The angle is taken from the pixel distances, so the head follows the shaft at any picture
  // shape: 400 by 400 gives atan2(-92, 152), about -31 degrees, which points up and right.
  const double ang = std::atan2(b.y - a.y, b.x - a.x);
  cairo_save(cr);
  cairo_translate(cr, b.x, b.y);
  cairo_rotate(cr, ang);
  cv.PathPolygon({{30, 0}, {-18, -28}, {-18, 28}});
  cv.Fill(Ui("yellow"), true);
  cv.Stroke(Ui("ink"), 5);
  cairo_restore(cr);
  // The hand comes last and touches the arrow's start, so it lies over the shaft's end.
  TutorialHand(cv, a);
}

void UiPainter::TutorialHand(Canvas& cv, Point tip) const {
  cairo_t* cr = cv.Cr();
  // A light ring where the fingertip touches.
  cv.PathEllipse(tip.x, tip.y, 30, 30);
  cv.Stroke(Ui("paper"), 6);
  // The palm with the curled fingers below the raised index finger.
  cv.PathRoundedRect(tip.x - 26, tip.y + 44, 78, 62, 24);
  cv.Fill(Ui("skin"), true);
  cv.Stroke(Ui("ink"), 5);
  for (int i = 0; i < 2; ++i) {
    cairo_new_path(cr);
    const double x = tip.x + 22 + i * 16;
    cairo_move_to(cr, x, tip.y + 50);
    cairo_line_to(cr, x, tip.y + 70);
    cv.Stroke(Ui("ink"), 4);
  }
  // The index finger is painted last and reaches to 74 below the tip, over the palm's upper edge
  // at 44, so the two look joined.
  cv.PathRoundedRect(tip.x - 20, tip.y - 12, 40, 86, 20);
  cv.Fill(Ui("skin"), true);
  cv.Stroke(Ui("ink"), 5);
}

void UiPainter::RateStars(Canvas& cv) const {
  const double h = cv.Height();
  cairo_t* cr = cv.Cr();
  for (int i = 0; i < 5; ++i) {
    // The centres run from h / 2 to width - h / 2 in four equal steps: 500 by 100 gives 50, 150,
    // 250, 350 and 450.
    const double cx = h / 2 + i * (cv.Width() - h) / 4.0;
    const double cy = h / 2 + 2;
    cairo_new_path(cr);
    for (int k = 0; k < 10; ++k) {
      const double a = -M_PI / 2 + k * M_PI / 5;
      // Ten corners alternate between the outer and the inner radius, starting with an outer one
      // at the top, which gives five points.
      const double r = k % 2 ? h * 0.2 : h * 0.46;
      if (k == 0) {
        cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
      } else {
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
      }
    }
    cairo_close_path(cr);
    cv.FillVertical(Ui("yellow").Lighten(0.3), Ui("orange"), 0, h, true);
    cv.Stroke(Ui("ink"), 4);
  }
}

}  // namespace artgen
