/*
 * Paints the pictures of this age, one composition per level, from pods, glass domes, solar
 * panels, gantries and launch pads. DrawSpaceAge selects the composition; the helpers take the
 * kit, draw their solids through its IsoPainter, and drop to raw cairo calls where a flat shape or
 * transparency is needed. They all paint on the same canvas, so order decides what covers what:
 * ground plates come first, then distant parts, then near ones. Parts that stand on a plate begin
 * at the height of its top, so those numbers belong together.
 */
#include <cmath>

#include "AgeBuildings.h"

namespace artgen {
namespace {

void Pod(const BuildingKit& k, double cx, double cy, double r) {
  const IsoPainter& p = k.Iso();
  p.Cylinder(cx, cy, r, 0, r * 0.5, k.C("hullShade"), k.C("hull"));
  p.Dome(cx, cy, r, r * 0.5, r * 1.1, k.C("hull"));
  // The porthole's centre is projected from a point on the side facing the viewer, and its radii
  // are r times a pixel factor, so it grows with the pod: r = 0.24 gives 9.6 by 6.7 scaled pixels.
  // The gradient's centre is moved up and left to look like a reflection.
  const Point w = p.Project({cx - r * 0.55, cy - r * 0.55, r * 0.9});
  p.Cv().PathEllipse(w.x, w.y, r * 40 * p.Scale(), r * 28 * p.Scale());
  p.Cv().FillRadial(k.C("domeGlass").Lighten(0.4), k.C("panel"), w.x - 2, w.y - 3, r * 50 * p.Scale(), true);
  p.Cv().Stroke(k.C("panel").Darken(0.4), p.LineWidth() * 0.8);
  // The small light stands about 1.02 r from the centre towards the viewer, half outside the hull,
  // and has to follow the hull to stay visible.
  p.Cylinder(cx - r * 0.72, cy - r * 0.72, r * 0.18, 0, r * 0.25, k.C("neon"), k.C("neon"));
}

void GlassDome(const BuildingKit& k, double cx, double cy, double r, double h, bool plants) {
  const IsoPainter& p = k.Iso();
  p.Cylinder(cx, cy, r, 0, 0.06, k.C("hullShade"), k.C("plant"));
  // The plants have to be painted before the glass, since they are seen through it.
  if (plants) {
    p.Tree(cx + r * 0.2, cy + r * 0.3, r * 0.5, k.C("plant"), k.C("woodDark"));
    p.Tree(cx - r * 0.3, cy - r * 0.1, r * 0.4, k.C("plant").Shade(0.85), k.C("woodDark"));
  }
  cairo_t* cr = p.Cv().Cr();
  // The dome is drawn into a group of its own and then laid down once at 55 percent. Overlapping
  // fills and outlines inside the dome thus fade as one picture, and what stands behind shows
  // through evenly.
  cairo_push_group(cr);
  p.Dome(cx, cy, r, 0.06, h, k.C("domeGlass"));
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.55);
  // Ribs of the dome.
  const Point b = p.Project({cx, cy, 0.06});
  // 1.414 is the square root of two: in an isometric view the widest points of a ground circle lie
  // on the plan's diagonal.
  const double ex = r * 1.414 * p.PixelsPerUnit();
  const double hy = h * 172 * p.Scale();
  for (double f : {-0.6, 0.0, 0.6}) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, b.x, b.y);
    // The added 1 keeps the middle rib, where f is 0, at a width of one pixel. A scale of zero
    // would make the matrix singular and put the cairo context into an error state, after which it
    // draws nothing more.
    cairo_scale(cr, ex * std::fabs(f) + 1, hy);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    // Restoring before the stroke leaves the path stretched but gives the line an even width;
    // stroked under the scale, it would be distorted too.
    cairo_restore(cr);
    p.Cv().Stroke(k.C("hull"), p.LineWidth() * 0.9);
  }
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, b.x, b.y - hy * 0.5);
  // Halfway up, a round dome is still sqrt(1 - 0.25), about 0.87, of its full width. With y
  // pointing down, the arc from 0 to pi is the lower half, the part of the hoop nearest the
  // viewer.
  cairo_scale(cr, ex * 0.87, hy * 0.25);
  cairo_arc(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
  p.Cv().Stroke(k.C("hull"), p.LineWidth() * 0.9);
}

void SolarPanels(const BuildingKit& k, double x0, double y0, double x1, double y1) {
  const IsoPainter& p = k.Iso();
  const int n = 3;
  // Counts down so that the panel at the largest x, the farthest, comes first. Each panel fills 80
  // percent of its slot: from -0.34 to 0.34 a slot is 0.227 wide, and the last panel runs from
  // 0.113 to 0.295.
  for (int i = n - 1; i >= 0; --i) {
    const double a = x0 + (x1 - x0) * i / n;
    const double b = a + (x1 - x0) / n * 0.8;
    p.Cylinder((a + b) / 2, (y0 + y1) / 2, 0.012, 0, 0.12, k.C("alloy"), k.C("alloy"));
    p.Face({{a, y0, 0.1}, {b, y0, 0.1}, {b, y1, 0.2}, {a, y1, 0.2}}, k.C("solar"), FaceKind::Top);
  }
}

void Gantry(const BuildingKit& k, double cx, double cy, double h) {
  k.Lattice(cx, cy, 0.05, 0.05, 0, h, k.C("rocket").Shade(0.8));
  k.Iso().Box(cx - 0.06, cy - 0.06, cx + 0.06, cy + 0.06, h, h + 0.04, k.C("alloy"), k.C("alloy"));
}

// The pad's top is at 0.05, which is also the base height given to the rockets that stand on one.
void Pad(const BuildingKit& k, double r) { k.Iso().Cylinder(0, 0, r, 0, 0.05, k.C("panel"), k.C("hullShade")); }

}  // namespace

void DrawSpaceAge(const BuildingKit& k, int level) {
  const IsoPainter& p = k.Iso();
  // Levels 1 to 20 have a case; any other value gets the wonder in default.
  switch (level) {
    case 1:
      k.Dish(0, 0, 0, 0.28, k.C("hull"));
      break;
    case 2:
      Pod(k, 0, 0, 0.24);
      break;
    case 3:
      SolarPanels(k, -0.34, -0.2, 0.34, 0.2);
      break;
    case 4:
      Pod(k, 0.18, 0.18, 0.18);
      // The connecting tube goes between the two pods in order as well as in place: it covers the
      // far one, and the near pod then covers its end.
      p.Box(-0.1, -0.04, 0.12, 0.04, 0.04, 0.12, k.C("hullShade"), k.C("hull"));
      Pod(k, -0.18, -0.18, 0.2);
      break;
    case 5:
      p.Box(-0.3, -0.24, 0.12, 0.24, 0, 0.32, k.C("hull"), k.C("hullShade"));
      p.Panel(false, -0.24, -0.22, 0.04, 0, 0.24, k.C("panel"));
      p.Dome(0.2, 0.0, 0.14, 0, 0.3, k.C("hull"));
      k.Dish(-0.14, 0.1, 0.32, 0.14, k.C("hull"));
      break;
    case 6:
      GlassDome(k, 0, 0, 0.34, 0.5, true);
      break;
    case 7:
      Pad(k, 0.3);
      k.Rocket(0, 0, 0.05, 0.08, 0.8, k.C("hull"), k.C("rocket"), k.C("rocket"));
      break;
    case 8:
      p.Box(-0.3, -0.3, 0.3, 0.3, 0, 0.12, k.C("panel"), k.C("hullShade"));
      k.Dish(0, 0, 0.12, 0.42, k.C("hull"));
      break;
    case 9:
      p.Box(-0.34, -0.3, 0.2, 0.3, 0, 0.4, k.C("hull"), k.C("hullShade"));
      p.WindowRows(-0.34, -0.3, 0.2, 0.3, 0.12, 0.32, 4, 1, k.C("neon"), 0.5);
      p.Dome(-0.06, 0.0, 0.18, 0.4, 0.22, k.C("domeGlass"));
      p.Cylinder(0.28, 0.24, 0.012, 0, 0.9, k.C("alloy"), k.C("alloy"));
      p.Ball(0.28, 0.24, 0.92, 0.03, k.C("neon2"));
      break;
    case 10:
      Pod(k, 0.22, 0.18, 0.16);
      Pod(k, -0.22, 0.2, 0.15);
      GlassDome(k, 0.04, -0.16, 0.22, 0.34, true);
      break;
    case 11:
      Pad(k, 0.38);
      Gantry(k, 0.2, 0.2, 0.95);
      k.Rocket(-0.02, -0.02, 0.05, 0.1, 1.1, k.C("hull"), k.C("rocket"), k.C("rocket"));
      break;
    case 12: {
      p.Cylinder(0, 0, 0.3, 0, 0.36, k.C("hull"), k.C("hullShade"));
      p.Dome(0, 0, 0.3, 0.36, 0.34, k.C("hull"));
      const Point a = p.Project({-0.05, -0.05, 0.5});
      cairo_t* cr = p.Cv().Cr();
      cairo_save(cr);
      cairo_translate(cr, a.x, a.y);
      // A negative angle turns anticlockwise on the screen, so the opening leans left by about 52
      // degrees. The rectangle runs from -70 to 20, so it turns about a point near its lower end
      // and not about its middle.
      cairo_rotate(cr, -0.9);
      p.Cv().PathRoundedRect(-14 * p.Scale(), -70 * p.Scale(), 28 * p.Scale(), 90 * p.Scale(), 10);
      p.Cv().Fill(k.C("panel"), true);
      p.Cv().Stroke(k.C("panel").Darken(0.5), p.LineWidth());
      cairo_restore(cr);
      break;
    }
    case 13:
      GlassDome(k, 0, 0, 0.44, 0.62, true);
      break;
    case 14: {
      p.Cylinder(0, 0, 0.38, 0, 0.1, k.C("panel"), k.C("hullShade"));
      k.Ring(0, 0, 0.55, 0.36, k.C("alloy"), k.C("neon"));
      p.Cylinder(0, 0, 0.1, 0.1, 0.5, k.C("hull"), k.C("neon"));
      p.Ball(0, 0, 0.58, 0.1, k.C("neon"));
      break;
    }
    case 15:
      Pad(k, 0.42);
      Gantry(k, 0.28, 0.28, 0.9);
      k.Rocket(0.16, -0.2, 0.05, 0.08, 0.85, k.C("hull"), k.C("neon2"), k.C("neon2"));
      k.Rocket(-0.2, 0.16, 0.05, 0.08, 0.85, k.C("hull"), k.C("rocket"), k.C("rocket"));
      break;
    case 16:
      p.Box(-0.22, -0.22, 0.22, 0.22, 0, 0.3, k.C("hull"), k.C("hullShade"));
      p.Cylinder(0, 0, 0.08, 0.3, 1.4, k.C("hull"), k.C("hull"));
      k.Dish(0, 0, 1.2, 0.22, k.C("hull"));
      // The mast ends at 1.4 and the ball's underside is at 1.5 - 0.05 = 1.45, so the light floats
      // slightly above it.
      p.Ball(0, 0, 1.5, 0.05, k.C("neon2"));
      break;
    case 17:
      GlassDome(k, 0.1, 0.1, 0.32, 0.5, true);
      Pod(k, -0.26, 0.22, 0.15);
      Pod(k, 0.26, -0.24, 0.15);
      // The near dome is painted last and without plants; through its glass the parts already
      // drawn behind it remain visible.
      GlassDome(k, -0.22, -0.22, 0.2, 0.3, false);
      break;
    case 18:
      Pad(k, 0.42);
      Gantry(k, 0.26, 0.26, 1.3);
      k.Rocket(-0.02, -0.02, 0.05, 0.14, 1.5, k.C("hull"), k.C("rocket"), k.C("panel"));
      break;
    case 19:
      p.Box(-0.42, -0.42, 0.42, 0.42, 0, 0.06, k.C("panel"), k.C("hullShade"));
      p.Box(0.1, -0.4, 0.4, 0.0, 0.06, 0.5, k.C("hull"), k.C("hullShade"));
      p.WindowRows(0.1, -0.4, 0.4, 0.0, 0.2, 0.45, 3, 2, k.C("neon"), 0.5);
      k.Rocket(-0.16, 0.14, 0.06, 0.1, 1.2, k.C("hull"), k.C("neon2"), k.C("neon2"));
      p.Cylinder(0.26, 0.26, 0.02, 0.06, 0.8, k.C("alloy"), k.C("alloy"));
      p.Ball(0.26, 0.26, 0.84, 0.05, k.C("neon"));
      break;
    case 20:
      p.Box(-0.3, -0.1, 0.3, 0.1, 0, 0.1, k.C("panel"), k.C("hullShade"));
      k.Ring(0, 0, 0.7, 0.55, k.C("alloy"), k.C("neon2"));
      break;
    default: {
      // The wonder: the star gate, with the colony ark beside it.
      p.Cylinder(0, 0, 0.44, 0, 0.08, k.C("panel"), k.C("hullShade"));
      // The ring's centre sits where the black-hole effect is placed on the wonder.
      k.Ring(0.1, 0.1, 0.8, 0.56, k.C("gold"), k.C("neon2"));
      Pod(k, 0.3, -0.26, 0.13);
      Pod(k, -0.28, 0.3, 0.13);
      k.Rocket(-0.22, -0.22, 0.08, 0.09, 0.9, k.C("hull"), k.C("gold"), k.C("gold"));
      break;
    }
  }
}

}  // namespace artgen
