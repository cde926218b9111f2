#pragma once
#include <cstddef>
#include <vector>

#include "engine/DrawList.h"
#include "platform/RenderBackend.h"

namespace engine {

// What changed between the frame on the output and the next one, so that only those parts are
// drawn again over the frame the output still holds. Drawing calls are matched between the two
// frames by value; a call that only one frame has, or that the other frame draws in another
// order, marks the pixels it can touch. Those marks are gathered on a coarse grid into a few
// rectangles. A pixel outside them is covered by the same calls in the same order in both
// frames, so it keeps its colour.
class FrameDamage {
 public:
  // Whole pixels, right and bottom edges excluded.
  struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const Area&) const = default;
  };

  // `beforeAreas` are the areas of `before`'s calls as a previous FrameDamage found them (empty
  // when not known).
  FrameDamage(const DrawList& before, const std::vector<Area>& beforeAreas, const DrawList& after,
              platform::RenderBackend& renderer);

  // Whether so much changed that drawing the whole frame costs less.
  bool WholeFrame() const { return _whole; }
  // The parts to draw again (none when the frames look the same).
  const std::vector<platform::PixelRect>& Regions() const { return _regions; }
  // The pixels each call of the new frame can touch, by command index (empty for clips).
  const std::vector<Area>& AfterAreas() const { return _afterAreas; }

  // Draws the new frame again inside the regions only. Its first `baseLength` calls are the
  // renderer's kept base (KeepBase), put back instead of drawn where the renderer can.
  void Redraw(const DrawList& after, platform::RenderBackend& renderer, std::size_t baseLength = 0) const;

  // The pixels a drawing call can touch (within its clip), on an output of this size.
  static Area AreaOf(const DrawCommand& command, const platform::PixelRect* clip, platform::RenderBackend& renderer);

 private:
  void Mark(const Area& area);
  void GatherRegions();

  platform::TextureSize _output;
  int _columns = 0;
  int _rows = 0;
  std::vector<unsigned char> _marked;  // grid cells to draw again
  std::vector<platform::PixelRect> _regions;
  std::vector<Area> _afterAreas;
  bool _whole = false;
};

}  // namespace engine
