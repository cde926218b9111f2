/*
 * Draws through the SDL render backend and checks the pixels read back from it. The fixture makes
 * a 200 x 120 offscreen backend for each test, and its pictures are written as PNG files and
 * loaded like real ones. A test begins a frame or a region, draws, and reads the current target
 * with RenderTestImage::Read; the region tests also call Present, since they build on the frame
 * before. Log echo and log text are shared by the process, so the fixture resets them.
 */
#include "platform/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestImage.h"
#include "TempFolder.h"
#include "platform/Log.h"

namespace platform {
namespace {

using Pixel = std::array<int, 4>;

// Pixels read back are red, green, blue and alpha from 0 to 255, while the draw calls take colours
// from 0 to 1.
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Compares channel by channel, alpha included. The tolerance takes up rounding in blending: half
// of 255 may come out as 127 or 128.
bool Near(const Pixel& actual, const Pixel& expected, int tolerance = 2) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  }
  return true;
}

std::string Show(const Pixel& p) {
  return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
         std::to_string(p[3]) + ")";
}

// A macro, so that a failure names the line of the test and further text can be streamed after it.
// A colour written with braces needs parentheses around it, since the preprocessor would split it
// at its commas. The image argument is evaluated again for the message when the check fails.
#define EXPECT_PIXEL(image, x, y, expected) \
  EXPECT_TRUE(Near((image).At(x, y), expected)) << "at " << (x) << "," << (y) << ": " << Show((image).At(x, y))

class SdlRenderBackendTest : public ::testing::Test {
 protected:
  // The log is emptied so that a later LogContains sees messages from this test alone.
  void SetUp() override {
    SetLogEcho(false);
    ClearLog();
    _backend = SdlRenderBackend::CreateOffscreen(200, 120);
    ASSERT_NE(_backend, nullptr);
  }
  void TearDown() override { SetLogEcho(true); }

  // Writes a picture given row by row as pixels and loads it.
  TextureId Picture(const std::string& name, int width, const std::vector<Pixel>& pixels) {
    // Flattens the pixels to RGBA bytes; the height follows from the count, so 4 pixels at width 2
    // make 2 rows. The count must be a multiple of the width.
    std::vector<std::uint8_t> rgba;
    for (const Pixel& p : pixels) rgba.insert(rgba.end(), p.begin(), p.end());
    const int height = static_cast<int>(pixels.size()) / width;
    EXPECT_TRUE(SavePng(_folder / name, rgba, width, height));
    return _backend->LoadTexture(_folder / name);
  }

  TempFolder _folder;
  std::unique_ptr<SdlRenderBackend> _backend;
};

TEST_F(SdlRenderBackendTest, DrawsPicturesScaledTintedAndInPart) {
  const TextureId quad = Picture("quad.png", 2, {kRed, kGreen, kBlue, kWhite});
  ASSERT_NE(quad, 0);
  EXPECT_EQ(_backend->GetTextureSize(quad).width, 2);
  EXPECT_EQ(_backend->GetTextureSize(quad).height, 2);
  EXPECT_EQ(_backend->OutputSize().width, 200);
  EXPECT_EQ(_backend->OutputSize().height, 120);

  _backend->BeginFrame({0, 0, 0, 1});
  // An empty source means the whole picture. Each of its pixels covers 10 x 10 here, and the
  // samples at 14 and 25 lie in the outer 5 pixels, where nearest and linear filtering both give
  // the pure colour.
  _backend->DrawTexture(quad, {}, {10, 10, 20, 20}, {1, 1, 1, 1}, 0);
  _backend->DrawTexture(quad, {}, {40, 10, 20, 20}, {1, 1, 1, 0.5f}, 0);
  _backend->DrawTexture(quad, {}, {70, 10, 20, 20}, {0, 1, 1, 1}, 0);
  // The source starts at column 1, row 1 and is one pixel in size, so white alone is stretched
  // over 100 to 110.
  _backend->DrawTexture(quad, {1, 1, 1, 1}, {100, 10, 10, 10}, {1, 1, 1, 1}, 0);
  const RenderTestImage image = RenderTestImage::Read(*_backend);
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 120);

  EXPECT_PIXEL(image, 5, 5, kBlack);
  EXPECT_PIXEL(image, 14, 14, kRed);
  EXPECT_PIXEL(image, 25, 14, kGreen);
  EXPECT_PIXEL(image, 14, 25, kBlue);
  EXPECT_PIXEL(image, 25, 25, kWhite);
  // Red at half opacity over black: 255 * 0.5 is about 128, and the output stays opaque.
  EXPECT_PIXEL(image, 44, 14, (Pixel{128, 0, 0, 255}));
  EXPECT_PIXEL(image, 74, 14, kBlack);          // red with no red left
  EXPECT_PIXEL(image, 85, 25, (Pixel{0, 255, 255, 255}));  // white tinted cyan
  EXPECT_PIXEL(image, 105, 15, kWhite);         // the bottom-right pixel alone
  EXPECT_PIXEL(image, 111, 15, kBlack);
}

TEST_F(SdlRenderBackendTest, RotatesClockwiseAboutTheCentre) {
  const TextureId pair = Picture("pair.png", 2, {kRed, kGreen});
  _backend->BeginFrame({0, 0, 0, 1});
  // Half a turn swaps the two sides, so green is on the left.
  _backend->DrawTexture(pair, {}, {10, 10, 40, 20}, {1, 1, 1, 1}, 180);
  _backend->DrawTexture(pair, {}, {100, 40, 40, 20}, {1, 1, 1, 1}, 90);
  const RenderTestImage image = RenderTestImage::Read(*_backend);
  EXPECT_PIXEL(image, 15, 20, kGreen);
  EXPECT_PIXEL(image, 45, 20, kRed);
  // Turned a quarter clockwise, the picture stands upright over its centre (120, 50): red on top.
  EXPECT_PIXEL(image, 120, 35, kRed);
  EXPECT_PIXEL(image, 120, 65, kGreen);
  // This point is inside the unturned rectangle, which starts at x = 100, but the upright picture
  // covers x from 110 to 130 only.
  EXPECT_PIXEL(image, 102, 50, kBlack);
}

TEST_F(SdlRenderBackendTest, FillsBlendAndRespectTheClip) {
  _backend->BeginFrame({0, 0, 0, 1});
  _backend->FillRect({0, 0, 50, 50}, {1, 0, 0, 0.5f});
  // The clip covers x 100 to 120 and y 0 to 20, the blue fill x 90 to 150 and y 0 to 60. The
  // samples at (95, 10) and (110, 30) are inside the fill but left of and below the clip.
  const PixelRect clip{100, 0, 20, 20};
  _backend->SetClip(&clip);
  _backend->FillRect({90, 0, 60, 60}, {0, 0, 1, 1});
  _backend->SetClip(nullptr);
  // Lies outside the old clip, so green shows there only if the null clip lifted it.
  _backend->FillRect({0, 100, 10, 10}, {0, 1, 0, 1});
  const RenderTestImage image = RenderTestImage::Read(*_backend);
  EXPECT_PIXEL(image, 25, 25, (Pixel{128, 0, 0, 255}));
  EXPECT_PIXEL(image, 110, 10, kBlue);
  EXPECT_PIXEL(image, 95, 10, kBlack);
  EXPECT_PIXEL(image, 110, 30, kBlack);
  EXPECT_PIXEL(image, 5, 105, kGreen);

  // A new frame clears everything and drops the clip.
  _backend->SetClip(&clip);
  // The clip is still set here. Red at (5, 5) afterwards, a point outside it, shows that the new
  // frame dropped it.
  _backend->BeginFrame({0, 0, 1, 1});
  _backend->FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
  const RenderTestImage next = RenderTestImage::Read(*_backend);
  EXPECT_PIXEL(next, 110, 10, kBlue);
  EXPECT_PIXEL(next, 5, 5, kRed);
}

// Reading follows the current target, so the image's size tells where drawing goes: 30 x 20 for
// the target, 200 wide for the output.
TEST_F(SdlRenderBackendTest, DrawsIntoTargetsAndBack) {
  const TextureId target = _backend->CreateTarget(30, 20);
  ASSERT_NE(target, 0);
  EXPECT_EQ(_backend->GetTextureSize(target).width, 30);

  _backend->BeginFrame({0, 0, 0, 1});
  _backend->SetTarget(target);
  RenderTestImage image = RenderTestImage::Read(*_backend);
  ASSERT_EQ(image.width, 30);
  ASSERT_EQ(image.height, 20);
  // A new target starts fully transparent; the frame's opaque black clear went to the output, not
  // to it.
  EXPECT_PIXEL(image, 15, 10, (Pixel{0, 0, 0, 0}));
  _backend->FillRect({0, 0, 15, 20}, {0, 0, 1, 1});
  image = RenderTestImage::Read(*_backend);
  EXPECT_PIXEL(image, 5, 10, kBlue);

  // Id 0 stands for the output. The target's blue half then lands on x 100 to 115 and its empty
  // half on 115 to 130.
  _backend->SetTarget(0);
  _backend->DrawTexture(target, {}, {100, 50, 30, 20}, {1, 1, 1, 1}, 0);
  image = RenderTestImage::Read(*_backend);
  ASSERT_EQ(image.width, 200);
  EXPECT_PIXEL(image, 105, 60, kBlue);
  EXPECT_PIXEL(image, 125, 60, kBlack);  // the target's transparent half

  // Destroying the current target returns drawing to the output.
  _backend->SetTarget(target);
  _backend->DestroyTexture(target);
  EXPECT_EQ(RenderTestImage::Read(*_backend).width, 200);
  // A destroyed id reports size 0, as an unknown one does.
  EXPECT_EQ(_backend->GetTextureSize(target).width, 0);
}

TEST_F(SdlRenderBackendTest, BadPicturesAndIdsAreRefused) {
  std::ofstream(_folder / "garbage.png") << "not a picture";
  for (const char* name : {"missing.png", "garbage.png"}) {
    // Emptied on each pass, so the path found in the log comes from this load.
    ClearLog();
    EXPECT_EQ(_backend->LoadTexture(_folder / name), 0) << name;
    EXPECT_TRUE(LogContains((_folder / name).string())) << name;
  }
  const TextureId picture = Picture("one.png", 1, {kRed});
  ClearLog();
  _backend->SetTarget(picture);  // a picture is not a target
  EXPECT_TRUE(LogContains("not a drawing target"));
  EXPECT_EQ(_backend->CreateTarget(0, 10), 0);
  // Drawing with id 0 or an unknown id and destroying an unknown id must leave the frame as it was
  // cleared.
  _backend->BeginFrame({0, 0, 0, 1});
  _backend->DrawTexture(0, {}, {0, 0, 10, 10}, {}, 0);
  _backend->DrawTexture(999, {}, {0, 0, 10, 10}, {}, 0);
  _backend->DestroyTexture(999);
  EXPECT_EQ(_backend->GetTextureSize(999).width, 0);
  EXPECT_PIXEL(RenderTestImage::Read(*_backend), 5, 5, kBlack);
}

TEST_F(SdlRenderBackendTest, SavePngRefusesMismatchedSizes) {
  // A 2 x 2 picture needs 16 bytes of RGBA and gets 15. The last check of the test shows that the
  // refusal leaves no file behind.
  EXPECT_FALSE(SavePng(_folder / "a.png", std::vector<std::uint8_t>(15), 2, 2));
  EXPECT_FALSE(SavePng(_folder / "b.png", {}, 0, 0));
  EXPECT_FALSE(SavePng(_folder / "no-such-folder" / "c.png", std::vector<std::uint8_t>(16), 2, 2));
  EXPECT_FALSE(std::filesystem::exists(_folder / "a.png"));
}

// A sprite drawn at another size than its own is scaled once and then drawn from the copy: the
// frames before and after the copy exists look the same, also when it sits partly outside.
TEST_F(SdlRenderBackendTest, ScaledCopiesLookLikeScalingEveryFrame) {
  std::vector<Pixel> pixels;
  for (int i = 0; i < 7 * 5; ++i) {
    // The odd factors give 35 different values in each colour channel, so neighbours differ
    // strongly and a shifted copy would show. Each third pixel is half transparent, to bring
    // blending in.
    pixels.push_back(Pixel{(i * 37) % 256, (i * 91) % 256, (i * 53) % 256, i % 3 == 0 ? 128 : 255});
  }
  const TextureId sprite = Picture("sprite.png", 7, pixels);
  // Draws one picture at two fractional sizes. The second starts at x = -6.5, so the output's edge
  // cuts it, and it has a tint and an opacity besides.
  const auto frame = [&] {
    _backend->BeginFrame({0.2f, 0.3f, 0.4f, 1});
    _backend->DrawTexture(sprite, {}, {10.7f, 20.2f, 23.9f, 17.5f}, {1, 1, 1, 1}, 0);
    _backend->DrawTexture(sprite, {}, {-6.5f, 90, 20.2f, 13.1f}, {1, 0.5f, 1, 0.75f}, 0);
    return RenderTestImage::Read(*_backend);
  };
  const RenderTestImage scaledEachTime = frame();
  EXPECT_EQ(_backend->ScaledCopies(), 0u) << "a size seen once is not kept";
  // The second frame sees both sizes again, which is what makes them worth keeping; the third is
  // then drawn from the copies.
  frame();
  const RenderTestImage fromCopies = frame();
  EXPECT_EQ(_backend->ScaledCopies(), 2u);
  int differing = 0;
  for (int y = 0; y < scaledEachTime.height; ++y) {
    for (int x = 0; x < scaledEachTime.width; ++x) {
      if (!Near(fromCopies.At(x, y), scaledEachTime.At(x, y), 2)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // Copies belong to their picture and must go with it.
  _backend->DestroyTexture(sprite);
  EXPECT_EQ(_backend->ScaledCopies(), 0u);
}

// The clear under a frame is left out only where an opaque picture covers the whole output.
TEST_F(SdlRenderBackendTest, TheClearStaysWhereNothingOpaqueCoversTheOutput) {
  const TextureId opaque = Picture("opaque.png", 2, {kRed, kRed, kRed, kRed});
  const TextureId clear = Picture("clear.png", 2, {kRed, kRed, kRed, Pixel{255, 0, 0, 0}});
  // The one transparent pixel is the bottom-right one, which is where the corner is sampled.
  struct Case {
    const char* what;
    TextureId picture;
    PixelRect dest;
    float alpha;
    Pixel corner;  // the output's bottom-right pixel
  };
  const std::vector<Case> cases = {
      {"opaque over everything", opaque, {0, 0, 200, 120}, 1, kRed},
      {"opaque over part", opaque, {0, 0, 100, 60}, 1, kBlue},
      {"opaque at half opacity", opaque, {0, 0, 200, 120}, 0.5f, Pixel{128, 0, 127, 255}},
      {"a picture with a transparent corner", clear, {0, 0, 200, 120}, 1, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leaves green in the output, and the fill draws it even if the clear itself is put off. If
    // the next frame's blue clear were wrongly left out, the corner would show green: at half
    // opacity about (128, 127, 0) instead of (128, 0, 127).
    _backend->BeginFrame({0, 1, 0, 1});  // green everywhere first
    _backend->FillRect({0, 0, 200, 120}, {0, 1, 0, 1});
    _backend->BeginFrame({0, 0, 1, 1});
    _backend->DrawTexture(c.picture, {}, c.dest, {1, 1, 1, c.alpha}, 0);
    EXPECT_PIXEL(RenderTestImage::Read(*_backend), 199, 119, c.corner);
  }
}

// A region is drawn over the frame before: cleared, clipped to itself (and to a clip within it),
// and the rest keeps its pixels. A scaled picture the region cuts shows the pixels it has when
// drawn whole.
TEST_F(SdlRenderBackendTest, ARegionRedrawsOnlyItselfOverTheFrameBefore) {
  // A region relies on the earlier pixels surviving Present, so without this the rest of the test
  // means nothing.
  ASSERT_TRUE(_backend->KeepsFrame());
  std::vector<Pixel> checks;
  for (int i = 0; i < 5 * 5; ++i) checks.push_back((i % 2) == 0 ? kRed : (i % 3 == 0 ? kGreen : kBlue));
  const TextureId sprite = Picture("checks.png", 5, checks);
  // Spans x 13.3 to 75 and y 17.8 to 60.9. The region below covers x 40 to 100 and y 10 to 50, so
  // it cuts the sprite on the left and at the bottom.
  const PixelRect spriteAt{13.3f, 17.8f, 61.7f, 43.1f};
  _backend->BeginFrame({0, 0, 0, 1});
  _backend->FillRect({0, 0, 200, 120}, {1, 1, 1, 1});
  _backend->Present();

  _backend->BeginRegion({0, 0, 1, 1}, {40, 10, 60, 40});
  _backend->DrawTexture(sprite, {}, spriteAt, {1, 1, 1, 1}, 0);
  // Reaches beyond the region on purpose: the two overlap in x 90 to 100 and y 10 to 50, and the
  // full-size green fill may show nowhere else.
  const PixelRect clip{90, 0, 100, 100};
  _backend->SetClip(&clip);
  _backend->FillRect({0, 0, 200, 120}, {0, 1, 0, 1});
  _backend->SetClip(nullptr);
  _backend->Present();
  const RenderTestImage byRegion = RenderTestImage::Read(*_backend);
  EXPECT_PIXEL(byRegion, 120, 100, kWhite) << "outside the region";
  EXPECT_PIXEL(byRegion, 95, 30, kGreen) << "in the region and the clip";
  EXPECT_PIXEL(byRegion, 85, 15, kBlue) << "in the region, cleared, outside the clip and the sprite";

  _backend->BeginFrame({0, 0, 0, 1});
  _backend->DrawTexture(sprite, {}, spriteAt, {1, 1, 1, 1}, 0);
  const RenderTestImage whole = RenderTestImage::Read(*_backend);
  int differing = 0;
  // Covers where sprite and region overlap, kept just inside the sprite's top and right edges,
  // because the backgrounds differ there, blue against black. The comparison is exact, with no
  // tolerance.
  for (int y = 18; y < 50; ++y) {
    for (int x = 40; x < 74; ++x) differing += byRegion.At(x, y) == whole.At(x, y) ? 0 : 1;
  }
  EXPECT_EQ(differing, 0) << "the cut sprite's pixels";
  _backend->DestroyTexture(sprite);
}

// A region can start from the kept base instead of the clear colour.
TEST_F(SdlRenderBackendTest, ARegionStartsFromTheKeptBase) {
  _backend->BeginFrame({0, 0, 0, 1});
  _backend->FillRect({0, 0, 100, 120}, {1, 0, 0, 1});
  _backend->FillRect({100, 0, 100, 120}, {0, 0, 1, 1});
  // Keeps what is drawn so far, the red and blue halves; the white fill after it is not part of
  // the base.
  ASSERT_TRUE(_backend->KeepBase());
  _backend->FillRect({0, 0, 200, 120}, {1, 1, 1, 1});  // drawn over the base
  _backend->Present();

  // The region spans x 80 to 120, across the border between the halves at 100. Its green clear
  // colour must not show once the base is restored.
  _backend->BeginRegion({0, 1, 0, 1}, {80, 20, 40, 40});
  ASSERT_TRUE(_backend->RestoreBase());
  _backend->FillRect({110, 30, 5, 5}, {0, 1, 0, 1});
  _backend->Present();
  const RenderTestImage image = RenderTestImage::Read(*_backend);
  EXPECT_PIXEL(image, 90, 40, kRed) << "the base, left";
  EXPECT_PIXEL(image, 105, 40, kBlue) << "the base, right";
  EXPECT_PIXEL(image, 112, 32, kGreen) << "drawn over the base";
  EXPECT_PIXEL(image, 50, 100, kWhite) << "outside the region";

  _backend->DropBase();
  _backend->BeginRegion({0, 1, 0, 1}, {80, 20, 40, 40});
  // With the base dropped there is nothing to restore, and the false result tells the caller so.
  EXPECT_FALSE(_backend->RestoreBase());
}

TEST(SdlRenderBackendWindowTest, OpensAResizableWindowWithItsSize) {
  auto backend = SdlRenderBackend::CreateForWindow("test", 450, 800);
  ASSERT_NE(backend, nullptr) << "no window (the tests run with SDL_VIDEODRIVER=dummy)";
  EXPECT_EQ(backend->OutputSize().width, 450);
  EXPECT_EQ(backend->OutputSize().height, 800);
  EXPECT_NE(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_RESIZABLE, 0u);
  backend->BeginFrame({0, 1, 0, 1});
  backend->FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
  // Read before Present, since SDL does not promise what a window's back buffer holds afterwards.
  const RenderTestImage image = RenderTestImage::Read(*backend);
  ASSERT_EQ(image.width, 450);
  EXPECT_PIXEL(image, 5, 5, kRed);
  EXPECT_PIXEL(image, 100, 100, kGreen);
  backend->Present();
}

}  // namespace
}  // namespace platform
