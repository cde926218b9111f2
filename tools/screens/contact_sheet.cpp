// contact_sheet: lays PNG screenshots out on one sheet, in rows, each scaled to one width and
// captioned, with a title line on top.
//   contact_sheet OUT.png TITLE COLUMNS WIDTH CAPTION=FILE.png...
// A file that cannot be read leaves a grey cell with its caption (so a missing screen shows).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A non-null picture is a cairo reference that main gives up after painting the cell. Copies of a
// Cell share that one reference, so only one of them may destroy it.
struct Cell {
  std::string caption;
  cairo_surface_t* picture = nullptr;  // null when the file could not be read
};

constexpr double kCaptionHeight = 22;
constexpr double kTitleHeight = 34;
constexpr double kGap = 8;

Cell LoadCell(const std::string& argument) {
  Cell cell;
  // The split is at the first '=', so "Menu=a=b.png" gives the caption "Menu" and the file
  // "a=b.png". Without '=' the whole argument serves as both.
  const std::size_t equals = argument.find('=');
  cell.caption = equals == std::string::npos ? argument : argument.substr(0, equals);
  const std::string file = equals == std::string::npos ? argument : argument.substr(equals + 1);
  // Cairo returns a surface object even when loading fails, so the status is tested rather than
  // the pointer.
  cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    cell.picture = picture;
  } else {
    std::fprintf(stderr, "contact_sheet: cannot read %s\n", file.c_str());
    cairo_surface_destroy(picture);
  }
  return cell;
}

// The point (x, y) is the left end of the text's baseline, not its top. The colour is whatever
// source the caller set last.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, double size) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: contact_sheet OUT.png TITLE COLUMNS WIDTH CAPTION=FILE.png...\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string title = argv[2];
  // atoi gives 0 for text that is not a number; the lower bound of 1 matters because columns is a
  // divisor below.
  const int columns = std::max(1, std::atoi(argv[3]));
  const double width = std::max(16, std::atoi(argv[4]));
  std::vector<Cell> cells;
  for (int i = 5; i < argc; ++i) cells.push_back(LoadCell(argv[i]));

  // Every cell takes the height of the tallest scaled picture, so rows line up.
  double pictureHeight = width;
  // Starting from width keeps cells at least square, even if no picture loads. At width 200, a
  // 1080 by 1920 picture scales to about 356 high and raises every row to that.
  for (const Cell& cell : cells) {
    if (cell.picture == nullptr) continue;
    const double scale = width / cairo_image_surface_get_width(cell.picture);
    pictureHeight = std::max(pictureHeight, cairo_image_surface_get_height(cell.picture) * scale);
  }
  // Rounds up, so a part-filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  const double cellHeight = pictureHeight + kCaptionHeight;
  const int sheetWidth = static_cast<int>(kGap + columns * (width + kGap));
  const int sheetHeight = static_cast<int>(kTitleHeight + kGap + rows * (cellHeight + kGap));

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetWidth, sheetHeight);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  DrawText(cr, title, kGap, kTitleHeight - 10, 20);

  for (std::size_t i = 0; i < cells.size(); ++i) {
    const double x = kGap + static_cast<double>(i % columns) * (width + kGap);
    const double y = kTitleHeight + kGap + static_cast<double>(i / columns) * (cellHeight + kGap);
    const Cell& cell = cells[i];
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    DrawText(cr, cell.caption, x, y + kCaptionHeight - 6, 13);
    if (cell.picture == nullptr) {
      cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
      cairo_rectangle(cr, x, y + kCaptionHeight, width, pictureHeight);
      cairo_fill(cr);
      continue;
    }
    const double scale = width / cairo_image_surface_get_width(cell.picture);
    // Save and restore confine the transform to this cell. Translating before scaling keeps the
    // offset in sheet pixels.
    cairo_save(cr);
    cairo_translate(cr, x, y + kCaptionHeight);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, cell.picture, 0, 0);
    // The filter belongs to the current source pattern, so it has to follow
    // cairo_set_source_surface.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(cell.picture);
  }
  cairo_destroy(cr);
  // A sheet that could not be created also fails here: cairo ignores drawing on an error surface,
  // and the write returns its status.
  const cairo_status_t status = cairo_surface_write_to_png(sheet, out.c_str());
  cairo_surface_destroy(sheet);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
