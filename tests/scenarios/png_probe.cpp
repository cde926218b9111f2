// png_probe: reads colours out of a screenshot for the pixel checks of the scenario tests.
//   png_probe FILE.png               prints the size "width height"
//   png_probe FILE.png X0 Y0 X1 Y1   prints the mean colour "r g b" (0...255) of the rectangle
//                                    from (X0, Y0) up to but not including (X1, Y1), y down
// Exits 1 when the file cannot be read or the rectangle is empty or outside the picture.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: png_probe FILE.png [X0 Y0 X1 Y1]\n");
    return 2;
  }
  cairo_surface_t* picture = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "png_probe: cannot read %s\n", argv[1]);
    cairo_surface_destroy(picture);
    return 1;
  }
  cairo_surface_flush(picture);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  if (argc == 2) {
    std::printf("%d %d\n", width, height);
    cairo_surface_destroy(picture);
    return 0;
  }
  const int x0 = std::atoi(argv[2]);
  const int y0 = std::atoi(argv[3]);
  const int x1 = std::atoi(argv[4]);
  const int y1 = std::atoi(argv[5]);
  if (x0 < 0 || y0 < 0 || x1 > width || y1 > height || x0 >= x1 || y0 >= y1) {
    std::fprintf(stderr, "png_probe: rectangle %d,%d-%d,%d is outside the %dx%d picture\n", x0, y0, x1, y1, width, height);
    cairo_surface_destroy(picture);
    return 1;
  }
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  std::uint64_t sum[3] = {0, 0, 0};
  for (int y = y0; y < y1; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t pixel = row[x];  // native-endian ARGB (screenshots are opaque)
      sum[0] += (pixel >> 16) & 0xff;
      sum[1] += (pixel >> 8) & 0xff;
      sum[2] += pixel & 0xff;
    }
  }
  const std::uint64_t count = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
  std::printf("%d %d %d\n", static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count));
  cairo_surface_destroy(picture);
  return 0;
}
