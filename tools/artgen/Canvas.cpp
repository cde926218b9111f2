/*
 * Wraps one cairo image surface and its context so that painters work in canvas units whatever the
 * pixel size. Path helpers replace the context's current path, and a fill or stroke then consumes
 * it unless `preserve` is set, which is how one outline gets filled first and stroked after. The
 * const methods still change that shared context: source colour and line width stay as the last
 * call left them.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

// Each side is rounded to whole pixels and kept at 1 or more. A width of 101 at scale 0.5 gives 51
// pixels, so the x factor becomes 51/101 rather than 0.5. `surface_` must stay declared before
// `cr_`, because the context is created from it.
Canvas::Canvas(int width, int height, double scale)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, static_cast<int>(std::lround(width * scale))),
                                          std::max(1, static_cast<int>(std::lround(height * scale))))),
      cr_(cairo_create(surface_)) {
  // The whole drawing area maps onto the whole picture (each axis by its rounded pixel count).
  if (scale != 1.0) cairo_scale(cr_, static_cast<double>(PixelWidth()) / width, static_cast<double>(PixelHeight()) / height);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

bool Canvas::SavePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}

void Canvas::PathPolygon(const std::vector<Point>& pts) const {
  cairo_new_path(cr_);
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr_, pts[i].x, pts[i].y);
    } else {
      cairo_line_to(cr_, pts[i].x, pts[i].y);
    }
  }
  cairo_close_path(cr_);
}

// The radius is capped at half the shorter side: a 28 x 10 box with radius 8 gets r = 5 and fully
// round ends. Cairo joins the four arcs with the straight edges.
void Canvas::PathRoundedRect(double x, double y, double w, double h, double radius) const {
  const double r = std::min(radius, std::min(w, h) / 2.0);
  cairo_new_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void Canvas::PathEllipse(double cx, double cy, double rx, double ry) const {
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  // A zero scale would put the context into an error state that stops all later drawing, hence the
  // tiny minimum radii.
  cairo_scale(cr_, std::max(rx, 1e-3), std::max(ry, 1e-3));
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  // Restoring drops the stretched matrix but keeps the path, so a later stroke has even width all
  // round.
  cairo_restore(cr_);
  cairo_close_path(cr_);
}

void Canvas::SetColor(const Color& c) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Canvas::FillVertical(const Color& top, const Color& bottom, double y0, double y1, bool preserve) const {
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(pat, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(pat, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr_, pat);
  if (preserve) {
    cairo_fill_preserve(cr_);
  } else {
    cairo_fill(cr_);
  }
  // The context holds its own reference to the pattern, so ours can be released here. Outside y0
  // to y1 the end colours simply continue.
  cairo_pattern_destroy(pat);
}

void Canvas::FillRadial(const Color& inner, const Color& outer, double cx, double cy, double r,
                        bool preserve) const {
  cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(pat, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(pat, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr_, pat);
  if (preserve) {
    cairo_fill_preserve(cr_);
  } else {
    cairo_fill(cr_);
  }
  cairo_pattern_destroy(pat);
}

void Canvas::Stroke(const Color& c, double width, bool preserve) const {
  SetColor(c);
  cairo_set_line_width(cr_, width);
  if (preserve) {
    cairo_stroke_preserve(cr_);
  } else {
    cairo_stroke(cr_);
  }
}

void Canvas::Fill(const Color& c, bool preserve) const {
  SetColor(c);
  if (preserve) {
    cairo_fill_preserve(cr_);
  } else {
    cairo_fill(cr_);
  }
}

void Canvas::Text(const std::string& text, double cx, double cy, double size, const Color& fill,
                  const Color& outline, double outlineWidth) const {
  cairo_save(cr_);
  cairo_select_font_face(cr_, "Roboto", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, text.c_str(), &ext);
  cairo_new_path(cr_);
  // Centres the inked box, not the advance width. With cx 100, width 40 and x_bearing 3 the pen
  // starts at 77 and the ink spans 80 to 120.
  cairo_move_to(cr_, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr_, text.c_str());
  if (outlineWidth > 0) {
    // Outline first: the fill then covers its inner half, so a width of 6 shows as 3 outside the
    // glyphs.
    Stroke(outline, outlineWidth, true);
  }
  Fill(fill);
  cairo_restore(cr_);
}

}  // namespace artgen
