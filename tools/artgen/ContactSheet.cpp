/*
 * Renders catalog pictures onto one PNG for looking them over, either as a labelled grid or as a
 * mock game board. Write reads the sheet's name: a board name goes to WriteBoard, and other names
 * are turned into a layout that selects the items, sorts them into rows and measures them before
 * the sheet is created. Each picture is painted at full size on its own canvas and then scaled
 * onto the sheet. Both ways return false when the file can't be saved.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "BackgroundPainter.h"
#include "BuildingPainter.h"
#include "TilePainter.h"

namespace artgen {
namespace {

// Entries that leave out the last value keep a cell of 0, which means pictures are scaled by the
// fixed factor alone.
struct SheetLayout {
  ArtGroup group;
  std::string prefix;  // only names starting with this
  double scale;        // largest thumbnail scale
  int columns;
  int cell = 0;        // when set, every picture is fitted into a cell of this size
};

bool LayoutFor(const std::string& name, SheetLayout& out) {
  static const std::map<std::string, SheetLayout> kSpecs = {
      {"buildings", {ArtGroup::Buildings, "Sprites/Buildings/", 0.34, 21}},
      {"ui", {ArtGroup::Ui, "Sprites/UI/", 1.0, 12, 150}},
      {"tiles", {ArtGroup::Tiles, "Sprites/Tiles/", 0.8, 5}},
      {"effects", {ArtGroup::Effects, "Sprites/Effects/", 1.0, 11, 140}},
      {"backgrounds", {ArtGroup::Backgrounds, "Sprites/Backgrounds/", 0.3, 9}},
  };
  const auto it = kSpecs.find(name);
  if (it != kSpecs.end()) {
    out = it->second;
    return true;
  }
  // Accepts exactly four characters, so "age3" selects the prefix "Sprites/Buildings/Age3/" while
  // "age8" and "age10" are refused. On refusal the output stays untouched.
  if (name.size() == 4 && name.rfind("age", 0) == 0 && name[3] >= '0' && name[3] <= '7') {
    out = {ArtGroup::Buildings, std::string("Sprites/Buildings/Age") + name[3] + "/", 0.5, 11};
    return true;
  }
  return false;
}

void Checker(const Canvas& c) {
  cairo_t* cr = c.Cr();
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.86, 0.87, 0.9);
  for (int y = 0; y < c.Height(); y += 16) {
    // Odd rows start 16 pixels to the right, which staggers the squares. They are all collected in
    // one path and filled once after the loops.
    for (int x = (y / 16) % 2 * 16; x < c.Width(); x += 32) {
      cairo_rectangle(cr, x, y, 16, 16);
    }
  }
  cairo_fill(cr);
}

}  // namespace

bool ContactSheet::WriteBoard(int age, bool winter, const std::string& file) const {
  // Same placement as the game: tile (r, c) at x = 0.935 (r - c), y = 0.71 (r + c - size) world
  // units, pictures at 200 px per unit, pivots from the sidecars; the 5 x 5 board is scaled 0.795.
  const int size = age == 5 ? 5 : 4;
  const double anchor = size == 5 ? 0.795 : 1.0;
  const double px = 200.0 * 0.5;  // the sheet is drawn at half the pictures' size
  const int width = 750;
  const int height = 1334;
  Canvas sheet(width, height);
  BackgroundPainter(params_).Paint(sheet, age);
  if (winter) BackgroundPainter(params_).PaintWinter(sheet);
  cairo_t* cr = sheet.Cr();
  const TilePainter tp(params_);
  const BuildingPainter bp(params_);
  const int look = age <= 2 ? 0 : age <= 4 ? 1 : age == 5 ? 2 : age == 6 ? 3 : 4;
  Canvas tile(tp.Width(), tp.Height());
  tp.Paint(tile, look);
  // The age is used as an index without a check, so callers have to pass a valid one; the count is
  // a divisor below and must not be zero.
  const int levels = params_.ageLevelCounts[age];
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  // Puts a picture's pivot at a world position, with the origin at the sheet's centre. World y
  // points up and canvas y down, hence the minus; the pivot is a fraction measured from the
  // picture's bottom, hence 1 - pivotY. On a 4 x 4 board tile (1, 0) lies at (0.935, -2.13), so
  // its pivot lands at pixel (468.5, 880).
  auto place = [&](const Canvas& pic, double pivotY, double wx, double wy) {
    const double s = 0.5 * anchor;
    cairo_save(cr);
    cairo_translate(cr, cx + wx * px * anchor - pic.Width() * s / 2, cy - wy * px * anchor - pic.Height() * s * (1 - pivotY));
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, pic.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  std::vector<std::pair<int, int>> cells;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) cells.emplace_back(r, c);
  }
  // A larger r + c lies higher on the sheet and farther away, so it is drawn first and nearer
  // cells overlap it.
  std::sort(cells.begin(), cells.end(), [](auto a, auto b) { return a.first + a.second > b.first + b.second; });
  // All tiles are laid before the first building; in a single loop a nearer tile could cut into
  // the building behind it.
  for (const auto& [r, c] : cells) place(tile, tp.PivotY(), 0.935 * (r - c), 0.71 * (r + c - size));
  for (const auto& [r, c] : cells) {
    // Levels follow the cell's index and wrap around: on a 4 x 4 board cell (2, 3) has index 11
    // and gets level 12 if there are that many. The nearest cell, (0, 0), shows the highest level
    // instead of level 1.
    const int level = 1 + (r * size + c) % levels;
    Canvas b(params_.buildingWidth, params_.buildingHeight);
    bp.Paint(b, age, r == 0 && c == 0 ? levels : level, winter);
    place(b, bp.PivotY(), 0.935 * (r - c), 0.71 * (r + c - size));
  }
  return sheet.SavePng(file);
}

bool ContactSheet::Write(const std::string& group, const std::string& file) const {
  // The sixth character is the age and a "w" after it asks for winter, so "board3w" is age 3 in
  // winter. Characters beyond that are ignored.
  if (group.size() >= 6 && group.rfind("board", 0) == 0 && group[5] >= '0' && group[5] <= '7') {
    return WriteBoard(group[5] - '0', group.size() > 6 && group[6] == 'w', file);
  }
  SheetLayout layout;
  if (!LayoutFor(group, layout)) {
    std::fprintf(stderr, "artgen: unknown contact sheet \"%s\"\n", group.c_str());
    return false;
  }
  std::vector<const ArtItem*> items;
  for (const ArtItem& item : catalog_.Items()) {
    // The pointers are used until the last picture is drawn, so the catalog's list must not change
    // meanwhile.
    if (item.group == layout.group && item.name.rfind(layout.prefix, 0) == 0) items.push_back(&item);
  }
  if (items.empty()) return false;
  // Buildings: one row per age and season, so levels line up in columns.
  std::vector<std::vector<const ArtItem*>> rows;
  if (layout.group == ArtGroup::Buildings) {
    std::string key;
    for (const ArtItem* item : items) {
      // The key is the name up to its last underscore. A row ends when the key changes or the row
      // is full, so items of one key have to be neighbours in the catalog to share a row.
      const std::string k = item->name.substr(0, item->name.rfind('_'));
      if (rows.empty() || k != key || static_cast<int>(rows.back().size()) >= layout.columns) rows.emplace_back();
      key = k;
      rows.back().push_back(item);
    }
  } else {
    for (size_t i = 0; i < items.size(); ++i) {
      if (i % layout.columns == 0) rows.emplace_back();
      rows.back().push_back(items[i]);
    }
  }
  constexpr int kLabel = 22;
  constexpr int kPad = 8;
  std::vector<int> rowHeights;
  // With a cell set, the picture shrinks to fit both ways but never exceeds the layout's scale:
  // 300 x 200 in a cell of 150 gives min(1, 0.5, 0.75) = 0.5.
  auto scaleOf = [&](const ArtItem* item) {
    if (layout.cell <= 0) return layout.scale;
    return std::min({layout.scale, static_cast<double>(layout.cell) / item->width, static_cast<double>(layout.cell) / item->height});
  };
  int cellW = layout.cell;
  // One column width serves the whole sheet, while each row below gets the height of its own
  // tallest picture.
  for (const ArtItem* item : items) cellW = std::max(cellW, static_cast<int>(std::ceil(item->width * scaleOf(item))));
  cellW = std::max(cellW, 96);
  int totalH = kPad;
  size_t maxCols = 0;
  for (const auto& row : rows) {
    int h = 0;
    for (const ArtItem* item : row) h = std::max(h, static_cast<int>(std::ceil(item->height * scaleOf(item))));
    rowHeights.push_back(h + kLabel + kPad);
    totalH += h + kLabel + kPad;
    maxCols = std::max(maxCols, row.size());
  }
  const int totalW = kPad + static_cast<int>(maxCols) * (cellW + kPad);
  Canvas sheet(totalW, totalH);
  Checker(sheet);
  cairo_t* cr = sheet.Cr();
  int y = kPad;
  for (size_t r = 0; r < rows.size(); ++r) {
    int x = kPad;
    for (const ArtItem* item : rows[r]) {
      Canvas pic(item->width, item->height);
      item->draw(pic);
      cairo_save(cr);
      const double sc = scaleOf(item);
      const double w = item->width * sc;
      cairo_translate(cr, x + (cellW - w) / 2, y);
      cairo_scale(cr, sc, sc);
      cairo_set_source_surface(cr, pic.Surface(), 0, 0);
      cairo_paint(cr);
      // Undoes the shift and scale, so the label below is placed in sheet pixels at its full size.
      cairo_restore(cr);
      std::string label = item->name.substr(item->name.rfind('/') + 1);
      if (layout.group == ArtGroup::Buildings) {
        // Adds the digit after "Age" to the label, since the part behind the last slash no longer
        // tells the age.
        const size_t slash = item->name.find("Age");
        if (slash != std::string::npos) label = item->name.substr(slash + 3, 1) + "/" + label;
      }
      // The label is centred in its 22-pixel band: for a tallest picture of 150 the row is 180
      // high, and the text sits at 180 - 11 - 8 = 161.
      sheet.Text(label, x + cellW / 2.0, y + rowHeights[r] - kLabel / 2.0 - kPad, 13, Rgb(40, 40, 60),
                 Rgb(255, 255, 255), 0);
      x += cellW + kPad;
    }
    y += rowHeights[r];
  }
  return sheet.SavePng(file);
}

}  // namespace artgen
