/*
 * Paints one ground tile: two side walls, a diamond top with a rim, decoration that depends on the
 * look, and an outline over it all. Positions on the top are given as fractions u and v of the
 * diamond and turned into pixels by one small function, so patterns follow the slant and adapt to
 * the tile size. Colours come from the palette of the age assigned to the look. Line widths and
 * small marks are in plain pixels.
 */
#include "TilePainter.h"

#include <cmath>
#include <random>

namespace artgen {
namespace {

// The age whose palette gives each look its colours.
constexpr int kLookAge[TilePainter::kLookCount] = {0, 3, 5, 6, 7};

}  // namespace

void TilePainter::Paint(Canvas& cv, int look) const {
  // look indexes a fixed array without a check, so it has to be 0 to 4, and the palettes have to
  // reach index 7.
  const Palette& pal = params_.agePalettes[kLookAge[look]];
  const double w = params_.tileWidth;
  const double h = params_.tileHeight;
  const double t = params_.tileThickness;
  const Point top{w / 2, 0}, right{w, h / 2}, bottom{w / 2, h}, left{0, h / 2};
  // u runs along the upper left edge and v along the lower left one: (0, 0) is left, (1, 0) top,
  // (0, 1) bottom and (1, 1) right.
  auto at = [&](double u, double v) {  // u, v in 0…1 across the diamond from the left corner
    return Point{left.x + (top.x - left.x) * u + (bottom.x - left.x) * v,
                 left.y + (top.y - left.y) * u + (bottom.y - left.y) * v};
  };
  const Color side = pal.Get("tileSide");
  const Color sideDark = pal.Get("tileSideDark");
  // The sides are painted before the top, which then covers their upper edges.
  cv.PathPolygon({left, bottom, {bottom.x, bottom.y + t}, {left.x, left.y + t}});
  cv.FillVertical(side, side.Shade(0.8), left.y, bottom.y + t, true);
  cv.Stroke(side.Darken(0.5), 2);
  cv.PathPolygon({bottom, right, {right.x, right.y + t}, {bottom.x, bottom.y + t}});
  cv.FillVertical(sideDark, sideDark.Shade(0.8), right.y, bottom.y + t, true);
  cv.Stroke(sideDark.Darken(0.5), 2);
  const Color topC = pal.Get("tileTop");
  const Color edge = pal.Get("tileEdge");
  cv.PathPolygon({top, right, bottom, left});
  cv.Fill(edge);
  // The whole diamond is first filled with the edge colour, and the inset decides how much of it
  // remains as a rim. Look 4 needs a wider one for its lacquer.
  const double inset = look == 4 ? 0.1 : 0.035;
  const std::vector<Point> inner = {at(inset, inset), at(1 - inset, inset), at(1 - inset, 1 - inset),
                                    at(inset, 1 - inset)};
  cv.PathPolygon(inner);
  cv.FillVertical(topC.Shade(1.08), topC.Shade(0.95), 0, h);
  cairo_t* cr = cv.Cr();
  // The fixed seed gives a look the same pattern on every run with the same standard library. All
  // marks draw from this one stream, so changing the number of tufts also moves the flowers.
  std::mt19937 rng(1234u + look);
  // The range keeps the centres of random marks away from the rim.
  std::uniform_real_distribution<double> uni(0.12, 0.88);
  switch (look) {
    case 0: {
      // Grass: tufts and a few flowers.
      for (int i = 0; i < 26; ++i) {
        const Point p = at(uni(rng), uni(rng));
        cairo_new_path(cr);
        cairo_move_to(cr, p.x - 5, p.y);
        cairo_line_to(cr, p.x - 2, p.y - 8);
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x + 1, p.y - 10);
        cairo_move_to(cr, p.x + 5, p.y);
        cairo_line_to(cr, p.x + 4, p.y - 7);
        cv.Stroke(topC.Shade(0.8), 2);
      }
      const Color flowers[3] = {Rgb(255, 255, 255), Rgb(255, 214, 90), Rgb(255, 140, 160)};
      for (int i = 0; i < 7; ++i) {
        const Point p = at(uni(rng), uni(rng));
        cv.PathEllipse(p.x, p.y, 4, 3);
        cv.Fill(flowers[i % 3]);
      }
      break;
    }
    case 1:
    case 4: {
      // Paving stones: a 3 x 3 grid of slabs with joints.
      const int n = 3;
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          // Each slab gives up 0.012 on every side, which leaves joints of 0.024. For look 1 the
          // first slab runs from 0.035 + 0.012 = 0.047 to 0.345 - 0.012 = 0.333.
          const double u0 = inset + (1 - 2 * inset) * a / n + 0.012;
          const double u1 = inset + (1 - 2 * inset) * (a + 1) / n - 0.012;
          const double v0 = inset + (1 - 2 * inset) * b / n + 0.012;
          const double v1 = inset + (1 - 2 * inset) * (b + 1) / n - 0.012;
          cv.PathPolygon({at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)});
          // The remainder picks one of four brightness steps from 0.94 to 1.04 in a fixed mix: a =
          // 1 and b = 2 give 13 % 4 = 1, so about 0.973.
          const double shade = 0.94 + 0.1 * ((a * 7 + b * 3) % 4) / 3.0;
          const Color slab = look == 1 ? topC.Shade(shade) : Rgb(214, 196, 168).Shade(shade);
          cv.Fill(slab, true);
          cv.Stroke(slab.Darken(0.3), 1.5);
        }
      }
      if (look == 4) {
        // A lacquered rim with golden corner studs.
        cv.PathPolygon({top, right, bottom, left});
        cairo_new_sub_path(cr);
        // These points run the opposite way round to the outer diamond. Under cairo's default
        // winding rule the two cancel inside, so the fill colours just the band between them; in
        // the same direction it would cover the slabs.
        const std::vector<Point> in2 = {at(0.05, 0.05), at(0.05, 0.95), at(0.95, 0.95), at(0.95, 0.05)};
        cairo_move_to(cr, in2[0].x, in2[0].y);
        for (const Point& p : in2) cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
        cv.Fill(pal.Get("lacquer"));
        for (const Point& p : {at(0.06, 0.06), at(0.94, 0.06), at(0.94, 0.94), at(0.06, 0.94)}) {
          cv.PathEllipse(p.x, p.y, 6, 4.5);
          cv.Fill(pal.Get("goldTrim"));
        }
      }
      break;
    }
    case 2: {
      // Metal deck: panel seams, rivets and a glowing rim.
      for (double u : {0.36, 0.64}) {
        cairo_new_path(cr);
        const Point a = at(u, inset), b = at(u, 1 - inset);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        const Point c = at(inset, u), d = at(1 - inset, u);
        cairo_move_to(cr, c.x, c.y);
        cairo_line_to(cr, d.x, d.y);
        cv.Stroke(topC.Darken(0.35), 2);
      }
      for (double u : {0.2, 0.5, 0.8}) {
        for (double v : {0.2, 0.5, 0.8}) {
          const Point p = at(u, v);
          cv.PathEllipse(p.x, p.y, 3.5, 2.6);
          cv.Fill(topC.Lighten(0.35));
        }
      }
      cv.PathPolygon(inner);
      // Palette 5 is named directly here. It is the one look 2 already uses, so a new age for this
      // look in the table would leave the rim's glow unchanged.
      cv.Stroke(params_.agePalettes[5].Get("neon").WithAlpha(0.8), 3);
      break;
    }
    case 3: {
      // Sand: wind ripples and pebbles.
      for (int i = 0; i < 6; ++i) {
        const double v = 0.18 + i * 0.13;
        cairo_new_path(cr);
        for (int k = 0; k <= 20; ++k) {
          const double u = 0.1 + 0.8 * k / 20.0;
          Point p = at(u, v);
          // The wave is added in pixels after the conversion, and the row number shifts its phase
          // so that neighbouring ripples do not run parallel.
          p.y += std::sin(k * 0.9 + i) * 2.5;
          if (k == 0) {
            cairo_move_to(cr, p.x, p.y);
          } else {
            cairo_line_to(cr, p.x, p.y);
          }
        }
        cv.Stroke(topC.Shade(0.86), 2);
      }
      for (int i = 0; i < 6; ++i) {
        const Point p = at(uni(rng), uni(rng));
        cv.PathEllipse(p.x, p.y, 4, 2.5);
        cv.Fill(topC.Shade(0.75));
      }
      break;
    }
    default:
      break;
  }
  // Highlight along the two back edges.
  cairo_new_path(cr);
  cairo_move_to(cr, left.x + 3, left.y);
  cairo_line_to(cr, top.x, top.y + 2);
  cairo_line_to(cr, right.x - 3, right.y);
  cv.Stroke(Rgb(255, 255, 255, 0.45), 3);
  // The outline comes last, so that it covers the ends of the highlight and the outer edge of the
  // rim.
  cv.PathPolygon({top, right, bottom, left});
  cv.Stroke(edge.Darken(0.45), 2);
}

}  // namespace artgen
