#pragma once

#include <vector>

#include "Canvas.h"
#include "Color.h"

namespace artgen {

// A point on or above the ground of one tile: x and y run across the tile's square
// (-0.5 … 0.5 spans the whole tile; +x goes up-right on screen, +y up-left), z is height in the
// same ground units.
struct P3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Which way a face looks; it picks the shading and whether snow settles on it.
enum class FaceKind { Top, Left, Right, Back, RoofLeft, RoofRight, RoofBack };

// Draws shaded, outlined isometric solids on a Canvas. The viewer looks from the front corner
// of the tile (low x, low y), so for a box the faces x = x0 (left on screen), y = y0 (right on
// screen) and the top are the visible ones. Callers draw back to front.
class IsoPainter {
 public:
  // `ground` is the screen point of the tile centre; halfW/halfH are half the diamond's size
  // in pixels and zScale the pixels per ground unit of height.
  IsoPainter(const Canvas& canvas, Point ground, double halfW, double halfH, double zScale, bool winter);

  const Canvas& Cv() const { return canvas_; }
  bool Winter() const { return winter_; }
  // Uniform scale around the tile centre; every later shape is drawn at this size.
  void SetScale(double s) { scale_ = s; }
  double Scale() const { return scale_; }
  void SetLineWidth(double w) { lineWidth_ = w; }
  double LineWidth() const { return lineWidth_; }

  Point Project(const P3& p) const;
  // Screen pixels covered by one ground unit across (horizontally) at the current scale.
  double PixelsPerUnit() const { return halfW_ * scale_; }

  // A planar face: fills with the kind's shade of `c`, outlines it, and lets snow settle on
  // faces that look upwards. For roof faces, the first two points are the lower (eave) edge.
  void Face(const std::vector<P3>& pts, const Color& c, FaceKind kind) const;

  void Shadow(double cx, double cy, double r) const;
  void Box(double x0, double y0, double x1, double y1, double z0, double z1, const Color& wall,
           const Color& top) const;
  // A box whose top face is not drawn (a wall under a roof).
  void Walls(double x0, double y0, double x1, double y1, double z0, double z1, const Color& wall) const;
  // A quad on a vertical face: on x = fixed (alongY true, running in y from a0 to a1) or on
  // y = fixed (alongY false, running in x). Used for doors, windows and stripes.
  void Panel(bool alongY, double fixed, double a0, double a1, double z0, double z1, const Color& c,
             bool outline = true) const;
  // A row of windows on the two visible faces of a box.
  void WindowRows(double x0, double y0, double x1, double y1, double z0, double z1, int cols, int rows,
                  const Color& glass, double fill = 0.55) const;
  void Cylinder(double cx, double cy, double r, double z0, double z1, const Color& side, const Color& top) const;
  void Cone(double cx, double cy, double r, double z0, double h, const Color& c) const;
  void Dome(double cx, double cy, double r, double z0, double h, const Color& c) const;
  void Ball(double cx, double cy, double z, double r, const Color& c) const;
  void Pyramid(double x0, double y0, double x1, double y1, double z0, double h, const Color& c) const;
  // Gable roof over the box [x0,x1] x [y0,y1] at height z, ridge h higher, running along x
  // (alongX) or y; `over` widens the eaves.
  void GableRoof(double x0, double y0, double x1, double y1, double z, double h, bool alongX,
                 const Color& roof, const Color& gable, double over = 0.04) const;
  // Hip roof; with `flare` > 0 the corners turn up like an eastern roof.
  void HipRoof(double x0, double y0, double x1, double y1, double z, double h, const Color& roof,
               double over = 0.05, double flare = 0.0) const;
  // A house: walls, a door and windows on the visible faces, gable roof.
  void House(double x0, double y0, double x1, double y1, double wallH, double roofH, bool alongX,
             const Color& wall, const Color& roof, const Color& trim) const;
  void Tree(double cx, double cy, double size, const Color& leaves, const Color& trunk) const;
  void Flag(double cx, double cy, double z, double h, const Color& cloth, const Color& pole) const;
  // Soft white puffs rising from (cx, cy, z).
  void Smoke(double cx, double cy, double z, double size) const;
  // A sunburst behind a wonder, centred at height z.
  void Halo(double cx, double cy, double z, double radius, const Color& c) const;
  // A small four-pointed sparkle in screen space.
  void Sparkle(Point p, double size, const Color& c) const;

 private:
  void FillAndOutline(const std::vector<Point>& pts, const Color& fill, double shadeTop, double shadeBottom) const;
  void SnowOnRoof(const std::vector<Point>& pts) const;
  void SnowOnTop(const std::vector<Point>& pts) const;
  void SnowCap(double top, double bottom, double left, double right, double fraction) const;
  void CurvedSide(double cx, double cy, double r, double z0, double z1) const;

  const Canvas& canvas_;
  Point ground_;
  double halfW_;
  double halfH_;
  double zScale_;
  bool winter_;
  double scale_ = 1.0;
  double lineWidth_ = 2.6;
};

}  // namespace artgen
