#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Color.h"

namespace artgen {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// An ARGB picture with its cairo drawing context. Owns both; not copyable.
// Painters draw in the canvas's own units (Width() x Height()); a canvas made with a scale holds
// that many pixels per unit, so the same drawing comes out at another pixel size.
class Canvas {
 public:
  Canvas(int width, int height, double scale = 1.0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The picture's size in pixels: Width() and Height() times the scale, rounded.
  int PixelWidth() const { return cairo_image_surface_get_width(surface_); }
  int PixelHeight() const { return cairo_image_surface_get_height(surface_); }
  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }

  // Writes the picture as PNG; false (with a message on stderr) when the file cannot be written.
  bool SavePng(const std::string& path) const;

  // Path helpers: they build the current path, the caller fills or strokes it.
  void PathPolygon(const std::vector<Point>& pts) const;
  void PathRoundedRect(double x, double y, double w, double h, double radius) const;
  void PathEllipse(double cx, double cy, double rx, double ry) const;

  void SetColor(const Color& c) const;
  // Fills the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1).
  void FillVertical(const Color& top, const Color& bottom, double y0, double y1, bool preserve = false) const;
  // Fills the current path with a radial gradient from `inner` at (cx, cy) to `outer` at radius r.
  void FillRadial(const Color& inner, const Color& outer, double cx, double cy, double r,
                  bool preserve = false) const;
  void Stroke(const Color& c, double width, bool preserve = false) const;
  void Fill(const Color& c, bool preserve = false) const;

  // Draws `text` centred on (cx, cy) in a bold sans face of pixel size `size`.
  void Text(const std::string& text, double cx, double cy, double size, const Color& fill,
            const Color& outline, double outlineWidth) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace artgen
