#pragma once

#include <string>

#include "IsoPainter.h"
#include "Palette.h"

namespace artgen {

// Building parts shared by the ages (columns, battlements, chimneys, rockets, …), drawn with
// one age's palette. Coordinates are those of IsoPainter.
class BuildingKit {
 public:
  BuildingKit(const IsoPainter& iso, const Palette& palette) : iso_(iso), pal_(palette) {}

  const IsoPainter& Iso() const { return iso_; }
  Color C(const std::string& name) const { return pal_.Get(name); }

  // Battlements along the two visible top edges of the box [x0,x1] x [y0,y1] at height z.
  void Crenels(double x0, double y0, double x1, double y1, double z, double h, const Color& c) const;
  // A row of n columns from (ax, ay) to (bx, by), standing from z0 to z1.
  void Columns(double ax, double ay, double bx, double by, int n, double r, double z0, double z1,
               const Color& c) const;
  // Stacked platforms, each `shrink` smaller on every side; returns the top height.
  double Steps(double x0, double y0, double x1, double y1, double z0, int count, double stepH, double shrink,
               const Color& side, const Color& top) const;
  void Chimney(double cx, double cy, double z0, double h, double w, const Color& c, bool smoke) const;
  void Rocket(double cx, double cy, double z0, double r, double h, const Color& body, const Color& nose,
              const Color& fins) const;
  // A dish antenna on a short mast, facing up-left.
  void Dish(double cx, double cy, double z0, double size, const Color& c) const;
  // An upright ring (portal) seen from the front, centred at height z.
  void Ring(double cx, double cy, double z, double radius, const Color& c, const Color& glow) const;
  // An open iron lattice tower narrowing from the square base (half size `base`) to `top`.
  // `passes`: 1 draws the back legs only, 2 the front legs only (so decks can sit between).
  void Lattice(double cx, double cy, double base, double top, double z0, double h, const Color& c,
               int passes = 3) const;
  void Obelisk(double cx, double cy, double w, double h, const Color& c, const Color& tip) const;
  // Round-topped openings on the visible faces of a box (arcades, gates).
  void Arches(double x0, double y0, double x1, double y1, double z0, double h, int count, const Color& dark) const;
  void Fence(double x0, double y0, double x1, double y1, double h, const Color& c) const;
  void Fire(double cx, double cy, double z, double size) const;
  // A round clock face on the face y = fixed (alongY false) or x = fixed (alongY true).
  void Disc(bool alongY, double fixed, double a, double z, double radius, const Color& c) const;
  // A rose window of stained glass with a golden rim, placed like Disc.
  void RoseWindow(bool alongY, double fixed, double a, double z, double radius) const;
  // A dark arched doorway on the front of a round wall of radius r around (cx, cy).
  void RoundDoor(double cx, double cy, double r, double h, const Color& c) const;
  // A standing stone: a slightly tapering slab with a rounded top.
  void Menhir(double cx, double cy, double w, double d, double h, const Color& c) const;
  // A curved, upswept eastern roof over [x0,x1] x [y0,y1].
  void EasternRoof(double x0, double y0, double x1, double y1, double z, double h, const Color& roof,
                   const Color& trim) const;

 private:
  const IsoPainter& iso_;
  const Palette& pal_;
};

}  // namespace artgen
