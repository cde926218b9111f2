/*
 * Finds which parts of the screen differ between two draw lists and redraws only those. The
 * constructor pairs equal drawing calls of both lists and marks the grid cells under calls that
 * are new, gone or drawn in another order. Marked cells are then gathered into rectangles, or the
 * whole frame is flagged when the background changed or too many cells are marked. Redraw repaints
 * each rectangle from the new list, using the areas the constructor stored for each command.
 */
#include "engine/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace engine {
namespace {

// Grid cells of this many pixels square; a changed pixel redraws its whole cell.
constexpr int kCell = 16;
// Above this share of changed cells the whole frame is drawn.
constexpr float kWholeFrameShare = 0.7f;

// One drawing call of a list. The clip points into that list's commands, so the list must not
// change while its entries are in use.
struct Entry {
  std::size_t index = 0;          // in the list's commands
  const DrawCommand* clip = nullptr;  // the clip in force, if any
  std::size_t hash = 0;
};

// FNV-1a over the fields that decide what a call draws.
using Hash = std::uint64_t;
Hash Mix(Hash h, std::uint64_t v) { return (h ^ v) * 1099511628211u; }
// Mixes the exact bits, so 0 and -0 hash differently although they compare equal. Such a pair
// counts as changed, which costs a redraw but leaves no stale pixels.
Hash Mix(Hash h, float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return Mix(h, std::uint64_t{bits});
}
Hash Mix(Hash h, const platform::PixelRect& r) { return Mix(Mix(Mix(Mix(h, r.x), r.y), r.w), r.h); }

std::size_t HashOf(const DrawCommand& c, const DrawCommand* clip) {
  Hash h = 14695981039346656037u;
  h = Mix(h, static_cast<std::uint64_t>(c.kind));
  h = Mix(h, static_cast<std::uint64_t>(c.texture));
  h = Mix(h, static_cast<std::uint64_t>(c.font));
  h = Mix(Mix(h, c.source), c.dest);
  h = Mix(Mix(Mix(Mix(h, c.color.r), c.color.g), c.color.b), c.color.a);
  h = Mix(Mix(h, c.angle), static_cast<std::uint64_t>(c.align));
  h = Mix(h, static_cast<std::uint64_t>(std::hash<std::string_view>()(c.text)));
  for (const platform::TexturedVertex& v : c.vertices) h = Mix(Mix(Mix(Mix(h, v.x), v.y), v.u), v.v);
  // The same call under another clip shows other pixels, so the clip's rectangle belongs to the
  // hash.
  if (clip != nullptr) h = Mix(h, clip->dest);
  // Folds the upper half into the lower, so it still counts where size_t has 32 bits.
  return static_cast<std::size_t>(h ^ (h >> 32));
}

bool SameEntry(const DrawList& a, const Entry& ea, const DrawList& b, const Entry& eb) {
  // Unequal hashes settle most pairs cheaply. Equal ones may be a collision, so the clip and the
  // whole command are compared as well.
  if (ea.hash != eb.hash || (ea.clip == nullptr) != (eb.clip == nullptr)) return false;
  if (ea.clip != nullptr && !(ea.clip->dest == eb.clip->dest)) return false;
  return a.Commands()[ea.index] == b.Commands()[eb.index];
}

// The drawing calls of a list with the clip each is drawn in.
std::vector<Entry> EntriesOf(const DrawList& list) {
  std::vector<Entry> entries;
  entries.reserve(list.Commands().size());
  const DrawCommand* clip = nullptr;
  for (std::size_t i = 0; i < list.Commands().size(); ++i) {
    const DrawCommand& c = list.Commands()[i];
    if (c.kind == DrawCommand::Kind::Clip) {
      clip = &c;
    } else if (c.kind == DrawCommand::Kind::NoClip) {
      clip = nullptr;
    } else {
      entries.push_back({i, clip, HashOf(c, clip)});
    }
  }
  return entries;
}

// For each entry of `after`, the index of an equal entry of `before` (each used once), or -1.
std::vector<int> Match(const DrawList& before, const std::vector<Entry>& old, const DrawList& after,
                       const std::vector<Entry>& now) {
  std::vector<std::pair<std::size_t, int>> byHash;
  byHash.reserve(old.size());
  for (std::size_t i = 0; i < old.size(); ++i) byHash.emplace_back(old[i].hash, static_cast<int>(i));
  // Sorts by hash and then by index, so identical calls are paired in their old order and tend to
  // count as kept.
  std::sort(byHash.begin(), byHash.end());
  std::vector<bool> used(old.size(), false);
  std::vector<int> match(now.size(), -1);
  for (std::size_t j = 0; j < now.size(); ++j) {
    // Indices start at 0, so -1 sorts before them and the search lands on the first entry with
    // this hash.
    auto it = std::lower_bound(byHash.begin(), byHash.end(), std::make_pair(now[j].hash, -1));
    for (; it != byHash.end() && it->first == now[j].hash; ++it) {
      const auto i = static_cast<std::size_t>(it->second);
      if (!used[i] && SameEntry(before, old[i], after, now[j])) {
        used[i] = true;
        match[j] = it->second;
        break;
      }
    }
  }
  return match;
}

// Which matched entries keep their order: the longest run of them whose indices in `before`
// rise. The others are drawn in another order than before.
std::vector<bool> KeptInOrder(const std::vector<int>& match) {
  std::vector<int> tailValue;  // smallest last value of a rising run of each length
  std::vector<int> tailAt;     // where that run ends
  std::vector<int> previous(match.size(), -1);
  for (std::size_t j = 0; j < match.size(); ++j) {
    if (match[j] < 0) continue;
    // Finds the longest rising run. For matches 0, 2, 1, 3 the 1 replaces the 2 as the best end of
    // a run of two, and the 3 extends it: entries 0, 2 and 3 are kept, while entry 1 counts as
    // reordered.
    const auto pos = static_cast<std::size_t>(std::lower_bound(tailValue.begin(), tailValue.end(), match[j]) - tailValue.begin());
    previous[j] = pos > 0 ? tailAt[pos - 1] : -1;
    if (pos == tailValue.size()) {
      tailValue.push_back(match[j]);
      tailAt.push_back(static_cast<int>(j));
    } else {
      tailValue[pos] = match[j];
      tailAt[pos] = static_cast<int>(j);
    }
  }
  std::vector<bool> kept(match.size(), false);
  // Only the end of the longest run is known, so the run is followed back through the links.
  for (int j = tailAt.empty() ? -1 : tailAt.back(); j >= 0; j = previous[static_cast<std::size_t>(j)]) {
    kept[static_cast<std::size_t>(j)] = true;
  }
  return kept;
}

// The whole pixels a rectangle touches, with the right and bottom edges exclusive. Negative sizes
// are turned round. With x 10.2, w 5 and margin 1 it spans 9 to 17.
FrameDamage::Area Around(float x, float y, float w, float h, int margin) {
  const float left = std::min(x, x + w), right = std::max(x, x + w);
  const float top = std::min(y, y + h), bottom = std::max(y, y + h);
  return {static_cast<int>(std::floor(left)) - margin, static_cast<int>(std::floor(top)) - margin,
          static_cast<int>(std::ceil(right)) + margin, static_cast<int>(std::ceil(bottom)) + margin};
}

// Areas that do not meet give crossed edges, so callers test the result with Empty.
FrameDamage::Area Intersect(const FrameDamage::Area& a, const FrameDamage::Area& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Overlap(const FrameDamage::Area& a, const FrameDamage::Area& b) { return !Intersect(a, b).Empty(); }

}  // namespace

FrameDamage::Area FrameDamage::AreaOf(const DrawCommand& c, const platform::PixelRect* clip,
                                      platform::RenderBackend& renderer) {
  Area area;
  switch (c.kind) {
    case DrawCommand::Kind::Texture:
      if (c.angle == 0) {
        area = Around(c.dest.x, c.dest.y, c.dest.w, c.dest.h, 1);
      } else {
        // Turned about its centre: within the circle through its corners.
        const float radius = std::hypot(c.dest.w, c.dest.h) * 0.5f;
        // A picture of 30 by 40 has a radius of 25: a square of 50 about its centre, plus the
        // margin, covers it at every angle.
        area = Around(c.dest.x + c.dest.w * 0.5f - radius, c.dest.y + c.dest.h * 0.5f - radius, 2 * radius, 2 * radius, 2);
      }
      break;
    case DrawCommand::Kind::Fill: area = Around(c.dest.x, c.dest.y, c.dest.w, c.dest.h, 1); break;
    case DrawCommand::Kind::Text: {
      // Lines are aligned in the box and the block is centred in its height, on whole pixels.
      const platform::TextureSize block = renderer.MeasureText(c.font, c.text);
      if (block.width <= 0 || block.height <= 0) return {};
      const float w = static_cast<float>(block.width);
      float x = c.dest.x;
      // A block wider than its box spills out on both sides: 140 centred in 100 starts 20 left of
      // the box. So the measured block decides the area, not the box.
      if (c.align == platform::TextAlign::Center) x += (c.dest.w - w) / 2;
      if (c.align == platform::TextAlign::Right) x += c.dest.w - w;
      const float y = c.dest.y + (c.dest.h - static_cast<float>(block.height)) / 2;
      area = Around(x, y, w, static_cast<float>(block.height), 2);
      break;
    }
    case DrawCommand::Kind::Triangles: {
      if (c.vertices.empty()) return {};
      float left = c.vertices[0].x, right = left, top = c.vertices[0].y, bottom = top;
      for (const platform::TexturedVertex& v : c.vertices) {
        left = std::min(left, v.x), right = std::max(right, v.x);
        top = std::min(top, v.y), bottom = std::max(bottom, v.y);
      }
      area = Around(left, top, right - left, bottom - top, 2);
      break;
    }
    case DrawCommand::Kind::Clip:
    case DrawCommand::Kind::NoClip: return {};
  }
  // Pixels outside the clip are not touched, so a change there needs no redraw.
  if (clip != nullptr) area = Intersect(area, Around(clip->x, clip->y, clip->w, clip->h, 1));
  return area.Empty() ? Area{} : area;
}

FrameDamage::FrameDamage(const DrawList& before, const std::vector<Area>& beforeAreas, const DrawList& after,
                         platform::RenderBackend& renderer)
    : _output(renderer.OutputSize()) {
  // Rounded up so a partial cell counts: a width of 1080 gives 68 columns, the last one 8 pixels
  // wide.
  _columns = (_output.width + kCell - 1) / kCell;
  _rows = (_output.height + kCell - 1) / kCell;
  _marked.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), 0);
  // Runs parallel to the commands; clip commands keep an empty area.
  _afterAreas.assign(after.Commands().size(), Area{});
  // Another background changes the picture everywhere, so comparing the calls would gain nothing.
  if (!(before.Background() == after.Background())) {
    _whole = true;
    return;
  }
  const std::vector<Entry> old = EntriesOf(before);
  const std::vector<Entry> now = EntriesOf(after);
  // Stored areas are used only if there is one for each command; otherwise they are worked out
  // again.
  const bool knownBefore = beforeAreas.size() == before.Commands().size();
  const auto oldArea = [&](const Entry& e) {
    return knownBefore ? beforeAreas[e.index]
                       : AreaOf(before.Commands()[e.index], e.clip ? &e.clip->dest : nullptr, renderer);
  };
  const std::vector<int> match = Match(before, old, after, now);
  const std::vector<bool> kept = KeptInOrder(match);
  std::vector<bool> oldMatched(old.size(), false);
  for (std::size_t j = 0; j < now.size(); ++j) {
    Area area;
    if (match[j] >= 0) {
      oldMatched[static_cast<std::size_t>(match[j])] = true;
      // An equal call covers the same pixels, so its old area is reused and text is not measured
      // again.
      area = oldArea(old[static_cast<std::size_t>(match[j])]);
    } else {
      area = AreaOf(after.Commands()[now[j].index], now[j].clip ? &now[j].clip->dest : nullptr, renderer);
    }
    _afterAreas[now[j].index] = area;
    // A matched call out of order is marked too, since what it covers or is covered by may have
    // changed.
    if (!kept[j]) Mark(area);
  }
  for (std::size_t i = 0; i < old.size(); ++i) {
    // A call that is gone leaves its old pixels behind, so its old area must be painted over.
    if (!oldMatched[i]) Mark(oldArea(old[i]));
  }
  GatherRegions();
}

void FrameDamage::Mark(const Area& area) {
  const Area on = Intersect(area, {0, 0, _output.width, _output.height});
  if (on.Empty()) return;
  // The end is exclusive, hence the minus 1: an area from 0 to 32 marks cells 0 and 1, not cell 2.
  for (int row = on.y0 / kCell; row <= (on.y1 - 1) / kCell; ++row) {
    for (int column = on.x0 / kCell; column <= (on.x1 - 1) / kCell; ++column) {
      _marked[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(column)] = 1;
    }
  }
}

// Runs of marked cells along each row; a run repeated in the rows below grows into one rectangle.
void FrameDamage::GatherRegions() {
  const auto total = static_cast<std::size_t>(std::count(_marked.begin(), _marked.end(), 1));
  if (total > static_cast<std::size_t>(kWholeFrameShare * static_cast<float>(_marked.size()))) {
    _whole = true;
    return;
  }
  // A rectangle still growing downwards: columns c0 up to but not including c1, from row r0 on.
  struct Open {
    int c0, c1, r0;
  };
  std::vector<Open> open;
  std::vector<Open> next;
  const auto close = [this](const Open& o, int rowEnd) {
    const int x0 = o.c0 * kCell, y0 = o.r0 * kCell;
    // The last column and row of cells may reach past the output, so the rectangle is cut there.
    const int x1 = std::min(_output.width, o.c1 * kCell), y1 = std::min(_output.height, rowEnd * kCell);
    _regions.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                        static_cast<float>(y1 - y0)});
  };
  // Goes one row past the last: that row has no runs, so every rectangle still open is closed.
  for (int row = 0; row <= _rows; ++row) {
    next.clear();
    for (int column = 0; row < _rows && column < _columns;) {
      const auto at = [&](int c) {
        return _marked[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(c)];
      };
      if (!at(column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < _columns && at(column)) ++column;
      // Only a run with exactly the same columns carries on. Cells 2 to 4 marked in rows 5 and 6
      // become one region at 32, 80 of 48 by 32 pixels, closed at row 7.
      const auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.c0 == start && o.c1 == column; });
      next.push_back({start, column, same != open.end() ? same->r0 : row});
      // The -1 keeps the loop below from closing a rectangle that lives on in next.
      if (same != open.end()) same->c0 = -1;  // carried on
    }
    for (const Open& o : open) {
      if (o.c0 >= 0) close(o, row);
    }
    std::swap(open, next);
  }
}

// Draws nothing when the whole frame is flagged, because no regions are gathered then.
void FrameDamage::Redraw(const DrawList& after, platform::RenderBackend& renderer, std::size_t baseLength) const {
  for (const platform::PixelRect& region : _regions) {
    const Area inside = Around(region.x, region.y, region.w, region.h, 0);
    renderer.BeginRegion(after.Background(), region);
    // If the renderer can restore the base, the first baseLength commands are taken as drawn and
    // skipped. Otherwise the list runs from its start.
    const std::size_t first = baseLength > 0 && renderer.RestoreBase() ? baseLength : 0;
    bool clipped = false;
    for (std::size_t i = first; i < after.Commands().size(); ++i) {
      const DrawCommand& c = after.Commands()[i];
      // Clip changes are carried out even where nothing overlaps, because later calls depend on
      // them.
      if (c.kind == DrawCommand::Kind::Clip || c.kind == DrawCommand::Kind::NoClip) {
        clipped = c.kind == DrawCommand::Kind::Clip;
        renderer.SetClip(clipped ? &c.dest : nullptr);
      } else if (Overlap(_afterAreas[i], inside)) {
        DrawList::Run(c, renderer);
      }
    }
    // A clip still set at the end of the list must not reach into the next region.
    if (clipped) renderer.SetClip(nullptr);
  }
}

}  // namespace engine
