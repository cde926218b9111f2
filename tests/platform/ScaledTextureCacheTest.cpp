#include "platform/sdl/ScaledTextureCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// A software renderer on a surface and one 40 x 30 picture, drawn through the cache the way the
// render backend draws sprites: NextFrame, then Find for each draw.
class ScaledTextureCacheTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kBudget = 64u << 10;  // 64 KiB: four 64 x 64 copies

  ScaledTextureCacheTest()
      : _surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888)),
        _renderer(SDL_CreateSoftwareRenderer(_surface.get())),
        _picture(SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 40, 30)),
        _cache(_renderer.get(), kBudget) {}

  // Draws the picture at each size once in a new frame; returns how many draws came from copies.
  int Frame(const std::vector<int>& sizes) {
    _cache.NextFrame();
    int fromCopies = 0;
    for (const int size : sizes) {
      if (_cache.Find(_picture.get(), 1, SDL_Rect{0, 0, 40, 30}, size, size) != nullptr) ++fromCopies;
    }
    return fromCopies;
  }

  SurfaceHandle _surface;
  RendererHandle _renderer;
  TextureHandle _picture;
  ScaledTextureCache _cache;
};

TEST_F(ScaledTextureCacheTest, OnlySizesDrawnAgainLatelyAreCopied) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> frames;  // sizes drawn, frame by frame
    std::size_t copies;
  };
  std::vector<std::vector<int>> longGap{{20}};
  longGap.resize(ScaledTextureCache::kSightingFrames + 2);
  longGap.back() = {20};
  const std::vector<Case> cases = {
      {"a size drawn in the next frame again", {{20}, {20}}, 1},
      {"drawn twice in one frame", {{20, 20}}, 0},
      {"a growing sprite", {{10}, {11}, {12}, {13}, {14}, {15}}, 0},
      {"a size drawn again a few frames later", {{20}, {}, {}, {20}}, 1},
      {"a size drawn again long after", longGap, 0},
      {"two sizes of one picture", {{20, 30}, {20, 30}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _cache.Clear();
    for (const auto& sizes : c.frames) Frame(sizes);
    EXPECT_EQ(_cache.Count(), c.copies);
  }
}

TEST_F(ScaledTextureCacheTest, CopiesStayWithinTheBudgetAndGoWhenNotDrawn) {
  // Five 64 x 64 sizes (16 KiB each) held on screen: the budget keeps four, the latest drawn.
  Frame({60, 61, 62, 63, 64});
  Frame({60, 61, 62, 63, 64});
  EXPECT_LE(_cache.Bytes(), kBudget);
  EXPECT_EQ(_cache.Count(), 4u);
  EXPECT_EQ(Frame({61, 62, 63, 64}), 4) << "the least recently drawn went first";

  Frame({20});
  Frame({20});
  ASSERT_EQ(Frame({20}), 1);
  for (long long i = 0; i < ScaledTextureCache::kFramesKept; ++i) Frame({20});
  EXPECT_EQ(_cache.Count(), 1u) << "copies drawn in none of the last frames are let go";
  _cache.Forget(1);
  EXPECT_EQ(_cache.Count(), 0u);
  EXPECT_EQ(_cache.Bytes(), 0u);
}

TEST_F(ScaledTextureCacheTest, AFrameCopyIsSharedWithinItsFrameOnly) {
  // A sprite in a tween drawn in two regions of one frame is scaled once; the next frame makes
  // its own, and a picture going away takes its copies along.
  const SDL_Rect whole{0, 0, 40, 30};
  _cache.NextFrame();
  SDL_Texture* first = _cache.FrameCopy(_picture.get(), 1, whole, 21, 21);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(_cache.FrameCopy(_picture.get(), 1, whole, 21, 21), first);
  EXPECT_NE(_cache.FrameCopy(_picture.get(), 1, whole, 22, 22), first);
  int w = 0;
  int h = 0;
  SDL_QueryTexture(first, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 21);
  EXPECT_EQ(h, 21);
  EXPECT_EQ(_cache.Count(), 0u) << "frame copies are not kept copies";
  _cache.NextFrame();
  SDL_Texture* next = _cache.FrameCopy(_picture.get(), 1, whole, 21, 21);
  ASSERT_NE(next, nullptr);
  _cache.Forget(1);
  _cache.NextFrame();
  EXPECT_NE(_cache.FrameCopy(_picture.get(), 1, whole, 64, 64), nullptr) << "copies beyond a quarter of the budget";
  EXPECT_NE(_cache.FrameCopy(_picture.get(), 1, whole, 63, 63), nullptr);
}

TEST_F(ScaledTextureCacheTest, ASizeDrawnInTheNextFrameKeepsItsFrameCopy) {
  // As the backend draws: Find first, and a frame copy when there is no kept copy. A size drawn
  // again in the next frame is kept with the picture already scaled, not scaled a second time.
  const SDL_Rect whole{0, 0, 40, 30};
  const auto draw = [&](int size) {
    SDL_Texture* kept = _cache.Find(_picture.get(), 1, whole, size, size);
    return kept != nullptr ? kept : _cache.FrameCopy(_picture.get(), 1, whole, size, size);
  };
  _cache.NextFrame();
  SDL_Texture* scaled = draw(21);
  ASSERT_NE(scaled, nullptr);
  _cache.NextFrame();
  EXPECT_EQ(draw(21), scaled);
  EXPECT_EQ(_cache.Count(), 1u);
  EXPECT_EQ(draw(21), scaled) << "now a kept copy";

  // A frame copy waits one frame only, and goes with its picture.
  _cache.NextFrame();
  ASSERT_NE(draw(30), nullptr);
  _cache.NextFrame();
  _cache.NextFrame();
  ASSERT_NE(draw(30), nullptr);
  int w = 0;
  int h = 0;
  SDL_QueryTexture(_cache.Find(_picture.get(), 1, whole, 30, 30), nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 30);
  _cache.Clear();
  _cache.NextFrame();
  ASSERT_NE(draw(40), nullptr);
  _cache.Forget(1);
  _cache.NextFrame();
  draw(40);
  EXPECT_EQ(_cache.Count(), 0u) << "the frame copy of a forgotten picture is not kept";
}

}  // namespace
}  // namespace platform
