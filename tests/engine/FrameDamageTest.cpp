/*
 * Checks which parts of the screen are redrawn when one draw list follows another. The first test
 * builds the same small board twice, changes one thing in the second copy and probes single points
 * that must lie inside or outside the reported regions. The second test pins down the area worked
 * out for a single draw command, on which such regions rest.
 */
#include "engine/FrameDamage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/headless/NullRenderBackend.h"

namespace engine::test {
namespace {

constexpr platform::Rgba kWhite{1, 1, 1, 1};

// The right and bottom edges do not belong to a region, so a point on the border of two adjoining
// regions counts for one of them.
bool Inside(const std::vector<platform::PixelRect>& regions, float x, float y) {
  for (const platform::PixelRect& r : regions) {
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

// A board of four sprites, a clipped one and a label: the frame before each change.
DrawList Board(platform::FontId font) {
  // The cases below edit these commands by index, so their order matters: 0 is the backdrop, 1 to
  // 3 the free sprites, 4 the clip, 5 the clipped sprite, 6 the end of the clip and 7 the label.
  // Clear sets the background and takes no index.
  DrawList list;
  list.Clear({0, 0, 0, 1});
  list.AddTexture(1, {}, {0, 0, 400, 400}, kWhite, 0);  // backdrop
  list.AddTexture(2, {}, {20, 20, 40, 40}, kWhite, 0);
  list.AddTexture(3, {}, {40, 40, 40, 40}, kWhite, 0);  // over the one before
  list.AddTexture(4, {}, {300, 300, 40, 40}, kWhite, 0);
  list.AddClip({200, 20, 100, 50});
  list.AddTexture(5, {}, {210, 30, 40, 40}, kWhite, 0);
  list.ClearClip();
  list.AddText(font, "Score", {100, 350, 200, 30}, platform::TextAlign::Center, kWhite);
  return list;
}

TEST(FrameDamageTest, RedrawsWhatChangedAndLeavesTheRest) {
  platform::SetLogEcho(false);
  platform::NullRenderBackend renderer(400, 400);
  const platform::FontId font = renderer.LoadFont(GLYPHORA_ASSET_DIR "/Font/Roboto-Bold.ttf", 0, 20);
  ASSERT_NE(font, 0);
  struct Point {
    float x, y;
  };
  struct Case {
    const char* what;
    std::function<void(DrawList&)> change;
    std::vector<Point> redrawn;
    std::vector<Point> kept;
    // When set, the whole frame is expected to be redrawn and no points are probed.
    bool whole = false;
  };
  // Turns an edit of the command vector into a change of a draw list, by adding the edited
  // commands again one by one. Kinds not named here end up as textures, so a fill or triangles
  // added to Board would need a branch of their own.
  const auto replace = [font](std::function<void(std::vector<DrawCommand>&)> edit) {
    return [font, edit](DrawList& list) {
      std::vector<DrawCommand> commands = Board(font).Commands();
      edit(commands);
      // The background is handed back unchanged, since a new clear colour alone makes the whole
      // frame count as changed.
      list.Clear(list.Background());
      for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::Clip) list.AddClip(c.dest);
        else if (c.kind == DrawCommand::Kind::NoClip) list.ClearClip();
        else if (c.kind == DrawCommand::Kind::Text) list.AddText(c.font, c.text, c.dest, c.align, c.color);
        else list.AddTexture(c.texture, c.source, c.dest, c.color, c.angle);
      }
    };
  };
  // A moved sprite damages both places: from x 300 to 340 it leaves (310, 310) and now covers
  // (350, 310). Narrowing the clip to x 200 to 220 uncovers (240, 40), although the sprite's own
  // command is the same.
  const std::vector<Case> cases = {
      {"nothing", [](DrawList&) {}, {}, {{30, 30}, {320, 320}}},
      {"a sprite moved",
       replace([](auto& c) { c[3].dest.x = 340; }),
       {{310, 310}, {350, 310}},
       {{30, 30}, {50, 50}, {220, 40}}},
      {"a sprite faded", replace([](auto& c) { c[2].color.a = 0.5f; }), {{50, 50}}, {{320, 320}, {10, 10}}},
      {"two overlapping sprites swapped",
       replace([](auto& c) { std::swap(c[1], c[2]); }),
       {{50, 50}},
       {{320, 320}, {220, 40}}},
      {"a sprite gone", replace([](auto& c) { c.erase(c.begin() + 3); }), {{320, 320}}, {{30, 30}}},
      {"the clip narrowed, its sprite the same",
       replace([](auto& c) { c[4].dest.w = 20; }),
       {{240, 40}},
       {{30, 30}, {320, 320}}},
      {"the label's text", replace([](auto& c) { c[7].text = "Scores"; }), {{200, 365}}, {{30, 30}, {320, 320}}},
      {"the clear colour", [](DrawList& list) { list.Clear({1, 0, 0, 1}); }, {}, {}, true},
      {"the backdrop", replace([](auto& c) { c[0].color.g = 0.5f; }), {}, {}, true},
  };
  const DrawList before = Board(font);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList after = Board(font);
    c.change(after);
    const FrameDamage damage(before, {}, after, renderer);
    EXPECT_EQ(damage.WholeFrame(), c.whole);
    if (c.whole) continue;
    for (const Point& p : c.redrawn) EXPECT_TRUE(Inside(damage.Regions(), p.x, p.y)) << p.x << "," << p.y;
    for (const Point& p : c.kept) EXPECT_FALSE(Inside(damage.Regions(), p.x, p.y)) << p.x << "," << p.y;
    ASSERT_EQ(damage.AfterAreas().size(), after.Commands().size());
    // The areas found carry over: the next comparison gives the same regions with them.
    const FrameDamage again(before, FrameDamage(after, {}, before, renderer).AfterAreas(), after, renderer);
    // The inner comparison has the two lists swapped, so its AfterAreas() are those of the before
    // list.
    EXPECT_EQ(again.Regions(), damage.Regions());
  }
}

TEST(FrameDamageTest, AreasHoldWhatACallCanTouch) {
  platform::NullRenderBackend renderer(400, 400);
  struct Case {
    const char* what;
    DrawCommand command;
    FrameDamage::Area area;
  };
  DrawCommand turned;
  turned.texture = 1;
  turned.dest = {100, 100, 30, 40};
  // The centre is (115, 120) and half the diagonal of 30 x 40 is 25, so the circle spans 90 to 140
  // and 95 to 145; the expected area lies 2 pixels further out on each side.
  turned.angle = 45;
  DrawCommand fill;
  fill.kind = DrawCommand::Kind::Fill;
  // It spans 10.5 to 15.5 across, which rounds outward to 10 and 16; one more pixel each way gives
  // 9 and 17.
  fill.dest = {10.5f, 20.25f, 5, 5};
  DrawCommand triangles;
  triangles.kind = DrawCommand::Kind::Triangles;
  triangles.texture = 1;
  triangles.vertices = {{10, 10, 0, 0}, {50, 12, 1, 0}, {30, 40, 0, 1}};
  const std::vector<Case> cases = {
      {"turned: the circle through its corners", turned, {88, 93, 142, 147}},
      {"a fill on part pixels", fill, {9, 19, 17, 27}},
      {"triangles: their corners", triangles, {8, 8, 52, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FrameDamage::AreaOf(c.command, nullptr, renderer), c.area);
  }
  // The clip ends at 12 and 22, before the fill does, so with the extra pixel the right and bottom
  // become 13 and 23 while the left and top stay.
  const platform::PixelRect clip{0, 0, 12, 22};
  EXPECT_EQ(FrameDamage::AreaOf(fill, &clip, renderer), (FrameDamage::Area{9, 19, 13, 23})) << "within the clip";
  const platform::PixelRect away{300, 300, 10, 10};
  EXPECT_TRUE(FrameDamage::AreaOf(fill, &away, renderer).Empty()) << "clipped away";
}

}  // namespace
}  // namespace engine::test
