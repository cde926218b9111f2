#include "BuildingPainter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "AgeBuildings.h"
#include "BuildingKit.h"
#include "IsoPainter.h"

namespace artgen {

namespace {

// Canvas units between the footprint centre and the highest clearly drawn pixel (0 for an empty
// picture).
int DrawnRise(const Canvas& canvas, double groundY) {
  cairo_surface_t* surface = canvas.Surface();
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const double unitsPerRow = static_cast<double>(canvas.Height()) / canvas.PixelHeight();
  for (int y = 0; y < canvas.PixelHeight(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < canvas.PixelWidth(); ++x) {
      if ((row[x] >> 24) > 128) return static_cast<int>(std::lround(groundY - y * unitsPerRow));
    }
  }
  return 0;
}

void Clear(const Canvas& canvas) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
}

constexpr int kSpaceAge = 5;
constexpr int kEgyptAge = 6;

}  // namespace

void BuildingPainter::Paint(Canvas& canvas, int age, int level, bool winterSet) const {
  // Space stations and desert buildings take no snow: their winter pictures are their own ones,
  // so a level keeps its colours on the board and matches its picture in the collection.
  const bool winter = winterSet && age != kSpaceAge && age != kEgyptAge;
  PaintWithHeightScale(canvas, age, level, winter, params_.heightScale);
  // A building taller than the cap is drawn again with its heights squeezed (its footprint
  // unchanged), so a building in front never covers the whole of the one behind it.
  const double groundY = canvas.Height() - FootprintY();
  const int rise = DrawnRise(canvas, groundY);
  if (params_.maxBuildingRise <= 0 || rise <= params_.maxBuildingRise) return;
  Clear(canvas);
  PaintWithHeightScale(canvas, age, level, winter, params_.heightScale * params_.maxBuildingRise / rise);
}

void BuildingPainter::PaintWithHeightScale(Canvas& canvas, int age, int level, bool winter, double heightScale) const {
  const Point ground{canvas.Width() / 2.0, canvas.Height() - FootprintY()};
  IsoPainter iso(canvas, ground, params_.tileWidth / 2.0, params_.tileHeight / 2.0, heightScale, winter);
  const int count = params_.ageLevelCounts[age];
  const double t = count > 1 ? static_cast<double>(level - 1) / (count - 1) : 1.0;
  // Low levels are drawn smaller so that growth reads at a glance even between similar shapes.
  iso.SetScale(0.74 + 0.26 * t);
  const Palette& pal = params_.agePalettes[age];
  const bool wonder = level == count;
  if (wonder) iso.Halo(0, 0, 0.75, 0.97, pal.Get("halo"));
  if (winter) {
    // A drift of snow on the ground around the building.
    const Point c = iso.Project({0, 0, 0});
    const double rx = 0.5 * 1.414 * params_.tileWidth / 2.0 * iso.Scale();
    const double ry = rx * params_.tileHeight / params_.tileWidth;
    canvas.PathEllipse(c.x, c.y, rx, ry);
    canvas.FillRadial(Rgb(255, 255, 255, 0.95), Rgb(240, 246, 255, 0.0), c.x, c.y, rx);
  }
  iso.Shadow(0, 0, 0.46);
  const BuildingKit kit(iso, pal);
  switch (age) {
    case 0: DrawStoneAge(kit, level); break;
    case 1: DrawClassicalAge(kit, level); break;
    case 2: DrawMedievalAge(kit, level); break;
    case 3: DrawIndustrialAge(kit, level); break;
    case 4: DrawGlobalAge(kit, level); break;
    case 5: DrawSpaceAge(kit, level); break;
    case 6: DrawEgyptAge(kit, level); break;
    default: DrawChinaAge(kit, level); break;
  }
  if (wonder) {
    const Color spark = Rgb(255, 250, 220);
    const Point a = iso.Project({-0.35, 0.2, 1.2});
    const Point b = iso.Project({0.3, -0.3, 1.45});
    const Point c = iso.Project({0.1, 0.45, 0.5});
    iso.Sparkle(a, 13, spark);
    iso.Sparkle(b, 10, spark);
    iso.Sparkle(c, 8, spark);
  }
}

void BuildingPainter::PaintLocked(Canvas& canvas) const {
  const Point ground{canvas.Width() / 2.0, canvas.Height() - FootprintY()};
  IsoPainter iso(canvas, ground, params_.tileWidth / 2.0, params_.tileHeight / 2.0, params_.heightScale, false);
  iso.SetScale(0.85);
  iso.Shadow(0, 0, 0.46);
  const Color plinth = Rgb(150, 150, 165);
  iso.Box(-0.36, -0.36, 0.36, 0.36, 0, 0.12, plinth, plinth.Shade(1.1));
  // A house-shaped silhouette with a question mark and a padlock.
  // Drawn opaque into a group and laid down translucent, so the hidden edges stay hidden.
  const Color ghost = Rgb(120, 120, 140);
  cairo_push_group(canvas.Cr());
  iso.Walls(-0.24, -0.24, 0.24, 0.24, 0.12, 0.62, ghost);
  iso.GableRoof(-0.24, -0.24, 0.24, 0.24, 0.62, 0.35, true, ghost, ghost);
  cairo_pop_group_to_source(canvas.Cr());
  cairo_paint_with_alpha(canvas.Cr(), 0.6);
  const Point m = iso.Project({-0.1, -0.1, 0.55});
  canvas.Text("?", m.x, m.y - 8, 120, Rgb(255, 255, 255, 0.9), Rgb(80, 80, 100, 0.9), 6);
  const Point l = iso.Project({-0.3, -0.3, 0.12});
  const double w = 46;
  cairo_t* cr = canvas.Cr();
  cairo_new_path(cr);
  cairo_arc(cr, l.x, l.y - w * 0.9, w * 0.42, M_PI, 2 * M_PI);
  canvas.Stroke(Rgb(120, 100, 60), 10);
  canvas.PathRoundedRect(l.x - w * 0.6, l.y - w * 0.95, w * 1.2, w, 10);
  canvas.FillVertical(Rgb(255, 214, 90), Rgb(222, 160, 40), l.y - w, l.y, true);
  canvas.Stroke(Rgb(120, 90, 30), 3);
  canvas.PathEllipse(l.x, l.y - w * 0.5, 6, 7);
  canvas.Fill(Rgb(110, 80, 30));
}

}  // namespace artgen
