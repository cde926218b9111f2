/*
 * Paints one picture per level of this age by stacking simple isometric solids through the
 * IsoPainter that the kit hands out. DrawMedievalAge picks the composition from the level, and the
 * helpers above it build the parts that several levels share: timbered houses, round towers and a
 * keep. Nothing here sorts by depth, so later calls cover earlier ones; larger x and y lie farther
 * from the viewer and are mostly drawn first. Plan coordinates are centred on the origin, z grows
 * upwards, and colours are fetched from the kit by name.
 */
#include <cmath>

#include "AgeBuildings.h"

namespace artgen {
namespace {

// Half-timbered walls: plaster with dark beams, then a roof.
void TimberHouse(const BuildingKit& k, double x0, double y0, double x1, double y1, double h, double roofH,
                 bool alongX, const Color& roof) {
  const IsoPainter& p = k.Iso();
  const Color beam = k.C("timber");
  p.Walls(x0, y0, x1, y1, 0, h, k.C("plaster"));
  const int n = 3;
  // The bound is inclusive, so three bays get four posts, one at each end. The product is taken in
  // double before the division by n: a wall from -0.2 to 0.2 gets posts at -0.2, -0.067, 0.067 and
  // 0.2. Beams go on the faces at x0 and y0, the two that look towards the viewer.
  for (int i = 0; i <= n; ++i) {
    const double a = y0 + (y1 - y0) * i / n;
    p.Panel(true, x0, a - 0.008, a + 0.008, 0, h, beam, false);
    const double b = x0 + (x1 - x0) * i / n;
    p.Panel(false, y0, b - 0.008, b + 0.008, 0, h, beam, false);
  }
  p.Panel(true, x0, y0, y1, h * 0.48, h * 0.53, beam, false);
  p.Panel(false, y0, x0, x1, h * 0.48, h * 0.53, beam, false);
  const double xm = (x0 + x1) / 2;
  const double ym = (y0 + y1) / 2;
  // Door and window keep clear of the cross beam at 0.48 to 0.53 of the wall: the door ends at
  // 0.42 and the window starts at 0.6. With h = 0.3 the door reaches 0.126 and the beam runs from
  // 0.144 to 0.159.
  p.Panel(false, y0, xm - 0.04, xm + 0.04, 0, h * 0.42, k.C("woodDark"));
  p.Panel(true, x0, ym - 0.035, ym + 0.035, h * 0.6, h * 0.85, k.C("light"));
  p.GableRoof(x0, y0, x1, y1, h, roofH, alongX, roof, k.C("plaster"), 0.05);
}

void RoundTower(const BuildingKit& k, double cx, double cy, double r, double h, const Color& roof, bool flag) {
  const IsoPainter& p = k.Iso();
  p.Cylinder(cx, cy, r, 0, h, k.C("castle"), k.C("castleDark"));
  // A step of 0.72 r along both axes ends about 1.02 r from the centre, right at the front of the
  // wall. The slit is sized in scaled pixels, so it does not grow with the tower.
  const Point w = p.Project({cx - r * 0.72, cy - r * 0.72, h * 0.65});
  p.Cv().PathRoundedRect(w.x - 4 * p.Scale(), w.y - 10 * p.Scale(), 8 * p.Scale(), 18 * p.Scale(), 4 * p.Scale());
  p.Cv().Fill(k.C("soot"));
  // The roof's height follows the radius, not h, and the flag repeats the same sum to stand on the
  // tip: r = 0.22 and h = 0.95 give 0.95 + 0.572 = 1.522.
  p.Cone(cx, cy, r * 1.2, h, r * 2.6, roof);
  if (flag) p.Flag(cx, cy, h + r * 2.6, 0.22, k.C("banner"), k.C("woodDark"));
}

void Keep(const BuildingKit& k, double x0, double y0, double x1, double y1, double h) {
  const IsoPainter& p = k.Iso();
  p.Box(x0, y0, x1, y1, 0, h, k.C("castle"), k.C("castleDark"));
  p.WindowRows(x0, y0, x1, y1, h * 0.4, h * 0.85, 2, 2, k.C("soot"), 0.35);
  k.Crenels(x0, y0, x1, y1, h, 0.06, k.C("castle"));
}

}  // namespace

void DrawMedievalAge(const BuildingKit& k, int level) {
  const IsoPainter& p = k.Iso();
  // Levels 1 to 12 have a case of their own; every other value, zero and negatives included, ends
  // in default.
  switch (level) {
    case 1:
      p.Cylinder(0, 0, 0.16, 0, 0.16, k.C("castle"), k.C("water"));
      // The posts start at 0.16, the height of the rim, and end at 0.46, where the roof begins, so
      // these heights have to change together.
      p.Box(-0.15, -0.02, -0.12, 0.02, 0.16, 0.46, k.C("wood"), k.C("wood"));
      p.Box(0.12, -0.02, 0.15, 0.02, 0.16, 0.46, k.C("wood"), k.C("wood"));
      p.GableRoof(-0.2, -0.1, 0.2, 0.1, 0.46, 0.14, true, k.C("roof"), k.C("wood"), 0.02);
      break;
    case 2:
      TimberHouse(k, -0.2, -0.18, 0.2, 0.18, 0.3, 0.26, true, k.C("roof"));
      break;
    case 3:
      TimberHouse(k, 0.06, 0.02, 0.34, 0.3, 0.24, 0.2, false, k.C("roof"));
      TimberHouse(k, -0.3, -0.26, 0.1, 0.06, 0.3, 0.26, true, k.C("roof"));
      k.Fence(-0.42, -0.42, 0.2, -0.3, 0.1, k.C("wood"));
      break;
    case 4:
      TimberHouse(k, -0.25, -0.22, 0.25, 0.22, 0.56, 0.32, true, k.C("roof"));
      k.Chimney(0.12, 0.06, 0.7, 0.2, 0.04, k.C("castleDark"), true);
      break;
    case 5: {
      // Windmill.
      p.Cylinder(0, 0, 0.2, 0, 0.62, k.C("plaster"), k.C("plaster"));
      k.RoundDoor(0, 0, 0.2, 0.22, k.C("woodDark"));
      p.Cone(0, 0, 0.24, 0.62, 0.26, k.C("roof"));
      // The sails are flat shapes in picture space around this projected point, which lies in
      // front of the tower; they come after body and cap so that neither hides them.
      const Point hub = p.Project({-0.2, -0.2, 0.7});
      cairo_t* cr = p.Cv().Cr();
      const double len = 120 * p.Scale();
      for (int i = 0; i < 4; ++i) {
        // The first arm stands at 0.4 radians, about 23 degrees, and the others follow in quarter
        // turns. (-sa, ca) is the arm's direction turned by 90 degrees, which puts each sail on
        // the same side of its arm.
        const double a = 0.4 + i * M_PI / 2;
        const double ca = std::cos(a), sa = std::sin(a);
        std::vector<Point> sail = {{hub.x + ca * 12, hub.y + sa * 12},
                                   {hub.x + ca * len, hub.y + sa * len},
                                   {hub.x + ca * len - sa * 22, hub.y + sa * len + ca * 22},
                                   {hub.x + ca * 30 - sa * 22, hub.y + sa * 30 + ca * 22}};
        p.Cv().PathPolygon(sail);
        p.Cv().Fill(k.C("plaster").Shade(0.95), true);
        p.Cv().Stroke(k.C("timber"), p.LineWidth());
        cairo_new_path(cr);
        cairo_move_to(cr, hub.x, hub.y);
        cairo_line_to(cr, hub.x + ca * len, hub.y + sa * len);
        p.Cv().Stroke(k.C("timber"), p.LineWidth() * 1.6);
      }
      p.Cv().PathEllipse(hub.x, hub.y, 8, 8);
      p.Cv().Fill(k.C("timber"));
      break;
    }
    case 6:
      TimberHouse(k, 0.0, -0.02, 0.36, 0.32, 0.44, 0.26, false, k.C("roofBlue"));
      TimberHouse(k, -0.36, -0.32, 0.1, 0.02, 0.46, 0.28, true, k.C("roof"));
      p.Flag(-0.4, -0.36, 0.0, 0.4, k.C("banner2"), k.C("woodDark"));
      break;
    case 7: {
      const Color s = k.C("castle");
      p.Walls(-0.34, -0.16, 0.2, 0.16, 0, 0.38, s);
      p.WindowRows(-0.34, -0.16, 0.2, 0.16, 0.12, 0.32, 3, 1, k.C("roofBlue"), 0.35);
      p.GableRoof(-0.34, -0.16, 0.2, 0.16, 0.38, 0.28, true, k.C("slate"), s, 0.03);
      // The tower starts at x = 0.14, inside the hall that ends at 0.2, and is painted after the
      // hall's roof, so it covers the join.
      p.Box(0.14, -0.12, 0.38, 0.12, 0, 0.8, s, s);
      p.Panel(false, -0.12, 0.22, 0.3, 0.55, 0.7, k.C("soot"));
      p.Pyramid(0.12, -0.14, 0.4, 0.14, 0.8, 0.42, k.C("slate"));
      break;
    }
    case 8:
      RoundTower(k, 0, 0, 0.22, 0.95, k.C("roofBlue"), true);
      break;
    case 9:
      TimberHouse(k, -0.36, -0.3, 0.16, 0.22, 0.5, 0.32, true, k.C("roof"));
      RoundTower(k, 0.24, -0.2, 0.14, 0.85, k.C("roof"), true);
      break;
    case 10: {
      const Color s = k.C("castle");
      p.Box(-0.36, -0.1, 0.36, 0.1, 0, 0.5, s, k.C("castleDark"));
      k.Arches(-0.12, -0.1, 0.12, 0.1, 0, 0.34, 1, k.C("woodDark"));
      k.Crenels(-0.36, -0.1, 0.36, 0.1, 0.5, 0.06, s);
      RoundTower(k, -0.33, 0.0, 0.13, 0.78, k.C("roofBlue"), false);
      RoundTower(k, 0.33, 0.0, 0.13, 0.78, k.C("roofBlue"), true);
      break;
    }
    case 11:
      Keep(k, -0.24, -0.24, 0.24, 0.24, 0.9);
      RoundTower(k, -0.26, -0.26, 0.08, 1.02, k.C("roof"), true);
      break;
    case 12: {
      const Color s = k.C("castle");
      // The castle is built from the far corner to the near one: far tower, far walls, side
      // towers, keep, near walls with the gate, near tower. Drawing the keep after the near walls
      // would paint it over them.
      RoundTower(k, 0.36, 0.36, 0.1, 0.62, k.C("roofBlue"), false);
      p.Box(-0.32, 0.3, 0.32, 0.38, 0, 0.4, s, s);
      p.Box(0.3, -0.32, 0.38, 0.32, 0, 0.4, s, s);
      RoundTower(k, -0.36, 0.36, 0.1, 0.62, k.C("roofBlue"), false);
      RoundTower(k, 0.36, -0.36, 0.1, 0.62, k.C("roofBlue"), false);
      Keep(k, -0.14, -0.14, 0.18, 0.18, 0.85);
      p.Pyramid(-0.14, -0.14, 0.18, 0.18, 0.85, 0.3, k.C("roof"));
      p.Box(-0.38, -0.32, -0.3, 0.32, 0, 0.4, s, s);
      p.Box(-0.32, -0.38, 0.32, -0.3, 0, 0.4, s, s);
      k.Arches(-0.1, -0.38, 0.1, -0.3, 0, 0.3, 1, k.C("woodDark"));
      RoundTower(k, -0.36, -0.36, 0.11, 0.66, k.C("roof"), true);
      break;
    }
    default: {
      // The wonder: a cathedral with twin spired towers, a rose window and golden finials.
      const Color s = k.C("castle").Lighten(0.2);
      const Color spire = k.C("roofBlue");
      const Color gold = k.C("gold");
      p.Walls(-0.12, -0.2, 0.42, 0.2, 0, 0.62, s);
      k.Arches(-0.12, -0.2, 0.42, 0.2, 0.12, 0.38, 4, k.C("roofBlue").Shade(0.8));
      p.GableRoof(-0.12, -0.2, 0.42, 0.2, 0.62, 0.36, true, k.C("slate"), s, 0.02);
      p.Cone(0.26, 0, 0.05, 0.85, 0.46, gold);
      // The back tower, then the facade between the towers, then the front tower.
      p.Box(-0.42, 0.06, -0.18, 0.3, 0, 1.0, s, s);
      p.Panel(true, -0.42, 0.14, 0.22, 0.6, 0.85, k.C("soot"));
      p.Box(-0.43, 0.05, -0.17, 0.31, 1.0, 1.04, gold, gold);
      p.Pyramid(-0.43, 0.05, -0.17, 0.31, 1.04, 0.56, spire);
      p.Box(-0.42, -0.3, -0.12, 0.06, 0, 0.74, s, s);
      k.RoseWindow(true, -0.42, -0.12, 0.5, 0.1);
      k.Arches(-0.42, -0.3, -0.12, 0.06, 0, 0.3, 1, k.C("woodDark"));
      p.Box(-0.42, -0.42, -0.18, -0.18, 0, 1.0, s, s);
      p.Panel(false, -0.42, -0.34, -0.26, 0.6, 0.85, k.C("soot"));
      p.Panel(true, -0.42, -0.34, -0.26, 0.6, 0.85, k.C("soot"));
      p.Box(-0.43, -0.43, -0.17, -0.17, 1.0, 1.04, gold, gold);
      p.Pyramid(-0.43, -0.43, -0.17, -0.17, 1.04, 0.56, spire);
      // Each spire ends at 1.04 + 0.56 = 1.6, so a ball of radius 0.035 centred at 1.64 sits just
      // above the tip. A change to the tower heights has to be carried through to here.
      p.Ball(-0.3, -0.3, 1.64, 0.035, gold);
      p.Ball(-0.3, 0.18, 1.64, 0.035, gold);
      break;
    }
  }
}

}  // namespace artgen
