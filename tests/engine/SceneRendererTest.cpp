#include "engine/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/PixelPicture.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollView.h"
#include "platform/sdl/SdlRenderBackend.h"

namespace engine::test {
namespace {

using Pixel = std::array<int, 4>;

struct Frame {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  Pixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // Columns (or rows) in the line through `at` whose pixel is not `background`.
  int InkAlongRow(int y, Pixel background) const {
    int ink = 0;
    for (int x = 0; x < width; ++x) ink += At(x, y) != background ? 1 : 0;
    return ink;
  }
  int InkAlongColumn(int x, Pixel background) const {
    int ink = 0;
    for (int y = 0; y < height; ++y) ink += At(x, y) != background ? 1 : 0;
    return ink;
  }
};

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// The real renderer off screen at a window size of our choice, a black camera background and
// one canvas.
class SceneRendererTest : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    platform::SetLogEcho(false);
    EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.renderer = platform::SdlRenderBackend::CreateOffscreen(width, height);
    ASSERT_NE(config.renderer, nullptr);
    engine = std::make_unique<Engine>(std::move(config));
    engine->MainCamera().SetBackground({0, 0, 0, 1});
    canvas = &engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  // A white picture (with a border of `border` pixels on every side: nine-slice) of w x h pixels.
  const Picture& WhitePicture(int w, int h, float border = 0) {
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    Picture picture;
    picture.texture = engine->Renderer()->CreateTextureFromPixels(rgba, w, h);
    picture.width = w;
    picture.height = h;
    for (float& edge : picture.border) edge = border;
    pictures.push_back(std::make_unique<PixelPicture>(*engine->Renderer(), picture));
    return pictures.back()->Get();
  }

  Image& AddImage(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, const Picture* picture) {
    SceneObject& object = engine->CreateObject(name, &parent);
    object.SetHasRect(true);
    object.Rect().size = size;
    object.SetLayoutPosition(position);
    Image& image = object.AddComponent<Image>();
    image.SetPicture(picture);
    return image;
  }

  Frame Draw() {
    engine->Tick(kFrame);
    Frame frame;
    engine->Renderer()->ReadPixels(frame.rgba, frame.width, frame.height);
    return frame;
  }

  std::unique_ptr<Engine> engine;
  SceneObject* canvas = nullptr;
  std::vector<std::unique_ptr<PixelPicture>> pictures;
};

// The canvas is drawn at half size (375 x 667 for the 750 x 1334 canvas): a 500-unit bar is 250
// pixels long.
TEST_F(SceneRendererTest, FillAmountsShowThatPartOfThePicture) {
  Open(375, 667);
  struct Case {
    const char* what;
    float border;
    FillMethod method;
    float fill;
    int inkAcross;  // along the bar's middle row (horizontal) or column (vertical)
  };
  const std::vector<Case> cases = {
      {"nine-slice 2 of 9", 30, FillMethod::Horizontal, 2.0f / 9, 56},
      {"nine-slice 1 of 21, shorter than its ends", 30, FillMethod::Horizontal, 1.0f / 21, 12},
      {"nine-slice full", 30, FillMethod::Horizontal, 1, 250},
      {"nine-slice from the bottom", 30, FillMethod::Vertical, 0.5f, 125},
      {"plain half", 0, FillMethod::Horizontal, 0.5f, 125},
      {"plain a quarter from the bottom", 0, FillMethod::Vertical, 0.25f, 62},
      {"nothing filled", 8, FillMethod::Horizontal, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (SceneObject* old = engine->Find("Canvas/Bar")) engine->DestroyImmediate(*old);
    const bool vertical = c.method == FillMethod::Vertical;
    Image& bar = AddImage(*canvas, "Bar", {0, 0}, vertical ? Vec2{40, 500} : Vec2{500, 40},
                          &WhitePicture(64, 64, c.border));
    bar.SetFillMethod(c.method);
    bar.SetFillAmount(c.fill);
    const Frame frame = Draw();
    const int ink = vertical ? frame.InkAlongColumn(187, kBlack) : frame.InkAlongRow(333, kBlack);
    EXPECT_NEAR(ink, c.inkAcross, 2);
    if (c.fill > 0 && !vertical) {
      EXPECT_EQ(frame.At(63, 333), kWhite) << "filled from the left edge";
    }
    if (c.fill > 0 && vertical) {
      EXPECT_EQ(frame.At(187, 456), kWhite) << "filled from the bottom edge";
    }
  }
}

TEST_F(SceneRendererTest, RadialFillSweepsClockwiseFromTheTop) {
  Open(375, 667);
  Image& dial = AddImage(*canvas, "Dial", {0, 0}, {400, 400}, &WhitePicture(32, 32));
  dial.SetFillMethod(FillMethod::Radial);
  dial.SetFillAmount(0.25f);
  Frame frame = Draw();
  // The dial spans 100 x 100 pixels around (187, 333): a quarter turn covers the top-right quarter.
  EXPECT_EQ(frame.At(217, 303), kWhite);
  EXPECT_EQ(frame.At(157, 303), kBlack);
  EXPECT_EQ(frame.At(217, 363), kBlack);
  EXPECT_EQ(frame.At(157, 363), kBlack);
  dial.SetFillAmount(0.75f);
  frame = Draw();
  EXPECT_EQ(frame.At(217, 363), kWhite);
  EXPECT_EQ(frame.At(157, 363), kWhite);
  EXPECT_EQ(frame.At(157, 303), kBlack);
}

TEST_F(SceneRendererTest, AScrollViewShowsItsContentOnlyInsideItself) {
  Open(375, 667);
  // A 200 x 200 view (100 pixels) over a 200 x 800 content column of white.
  SceneObject& view = engine->CreateObject("View", canvas);
  view.SetHasRect(true);
  view.Rect().size = {200, 200};
  SceneObject& content = engine->CreateObject("Content", &view);
  content.SetHasRect(true);
  content.Rect().size = {200, 800};
  content.AddComponent<Image>().SetPicture(&WhitePicture(8, 8));
  view.AddComponent<ScrollView>().SetNormalizedPosition(0.5f);  // content above and below the view
  const Frame frame = Draw();
  EXPECT_EQ(frame.At(187, 333), kWhite);
  EXPECT_EQ(frame.InkAlongColumn(187, kBlack), 100) << "clipped to the view's height";
  EXPECT_EQ(frame.At(187, 250), kBlack) << "content above the view";
  EXPECT_EQ(frame.At(187, 450), kBlack) << "content below the view";
}

// On a wide window the game keeps its column: a panel parked beside it is not seen, and the bars
// continue the edges of the opaque backdrop that fills the column.
TEST_F(SceneRendererTest, AWideWindowShowsTheGameInItsColumnOnly) {
  Open(900, 667);  // the column: 375 pixels wide from x 262
  std::vector<std::uint8_t> backdrop(static_cast<std::size_t>(750) * 1334 * 4, 0);
  for (std::size_t i = 0; i < backdrop.size(); i += 4) {
    const std::size_t x = (i / 4) % 750;
    backdrop[i] = x < 375 ? 200 : 40;  // red-ish left half, darker right half
    backdrop[i + 1] = 100;
    backdrop[i + 2] = 50;
    backdrop[i + 3] = 255;
  }
  auto made = PixelPicture::FromRgba(engine->Renderer(), backdrop, 750, 1334);
  AddImage(*canvas, "Backdrop", {0, 0}, {750, 1334}, &made->Get());
  AddImage(*canvas, "Parked", {-700, 0}, {300, 300}, &WhitePicture(8, 8));
  const Frame frame = Draw();
  EXPECT_EQ(frame.InkAlongRow(333, kWhite), 900) << "nothing of the parked panel shows";
  const Pixel leftBar = frame.At(100, 333);
  const Pixel rightBar = frame.At(800, 333);
  EXPECT_GT(leftBar[0], 150) << "the left bar continues the backdrop's left edge";
  EXPECT_LT(rightBar[0], 60) << "the right bar continues its right edge";
  EXPECT_EQ(frame.At(300, 333), (Pixel{200, 100, 50, 255}));

  // A plain dim over the whole game dims the bars too.
  AddImage(*canvas, "Dim", {0, 0}, {750, 1334}, nullptr).SetColor({0, 0, 0, 0.5f});
  const Frame dimmed = Draw();
  EXPECT_LT(dimmed.At(100, 333)[0], leftBar[0] * 2 / 3);
  EXPECT_LT(dimmed.At(300, 333)[0], 120);
}

// On a tall window the interface may draw above and below the game's column (a phone's bars);
// a part that stands for the whole screen reaches the window's top and bottom over it: a later
// backdrop hides such a bar, a plain dim darkens it, and a framed panel the game's full height
// (a side panel) runs from the window's top to its bottom.
TEST_F(SceneRendererTest, OnATallWindowWholeScreenPartsReachItsTopAndBottom) {
  Open(375, 1000);  // the column: 667 pixels tall from y 166
  const Pixel kBlue{40, 60, 200, 255};
  const auto plain = [this](Pixel colour) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(16) * 16 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::copy_n(colour.begin(), 4, rgba.begin() + static_cast<std::ptrdiff_t>(i));
    pictures.push_back(PixelPicture::FromRgba(engine->Renderer(), rgba, 16, 16));
    return &pictures.back()->Get();
  };
  AddImage(*canvas, "Backdrop", {0, 0}, {750, 1334}, plain({200, 100, 50, 255}));
  AddImage(*canvas, "BarAbove", {0, 817}, {600, 100}, &WhitePicture(8, 8));  // y 66 to 116
  EXPECT_EQ(Draw().At(187, 91), kWhite) << "the bar shows above the column";

  AddImage(*canvas, "DialogBackdrop", {0, 0}, {750, 1334}, plain(kBlue));
  Frame frame = Draw();
  EXPECT_EQ(frame.At(187, 500), kBlue);
  for (const int y : {91, 5, 995}) {
    const Pixel p = frame.At(187, y);
    EXPECT_LT(p[0], 60) << "y " << y << ": the dialog's backdrop continues over the bar, not the bar or the game's";
    EXPECT_GT(p[2], 150) << "y " << y;
  }

  AddImage(*canvas, "Dim", {0, 0}, {750, 1334}, nullptr).SetColor({0, 0, 0, 0.5f});
  frame = Draw();
  for (const int y : {5, 500, 995}) EXPECT_LT(frame.At(187, y)[2], 120) << "y " << y << " is dimmed";

  AddImage(*canvas, "SidePanel", {225, 0}, {300, 1334}, &WhitePicture(64, 64, 16));  // x 225 to 375
  frame = Draw();
  for (const int y : {2, 500, 997}) EXPECT_EQ(frame.At(300, y), kWhite) << "y " << y << ": the panel runs the window's height";
  EXPECT_LT(frame.At(200, 2)[2], 120) << "beside the panel the dim";
}

// Each change is drawn by parts over the frame before; the whole frame drawn again looks the same.
TEST_F(SceneRendererTest, FramesDrawnByPartsLookLikeWholeFrames) {
  Open(375, 667);
  std::vector<std::uint8_t> backdrop(static_cast<std::size_t>(75) * 133 * 4, 255);
  for (std::size_t i = 0; i < backdrop.size(); i += 4) {
    backdrop[i] = static_cast<std::uint8_t>((i / 4) % 75 * 3);
    backdrop[i + 1] = static_cast<std::uint8_t>((i / 4) / 75);
  }
  auto made = PixelPicture::FromRgba(engine->Renderer(), backdrop, 75, 133);
  AddImage(*canvas, "Backdrop", {0, 0}, {750, 1334}, &made->Get());
  Image& a = AddImage(*canvas, "A", {-100, 100}, {200, 160}, &WhitePicture(8, 8));
  a.SetColor({1, 0.2f, 0.2f, 0.7f});
  Image& b = AddImage(*canvas, "B", {-20, 60}, {200, 200}, &WhitePicture(16, 16, 4));
  b.SetColor({0.2f, 0.2f, 1, 0.6f});
  SceneObject& view = engine->CreateObject("View", canvas);
  view.SetHasRect(true);
  view.Rect().size = {300, 200};
  view.SetLayoutPosition({100, -300});
  SceneObject& content = engine->CreateObject("Content", &view);
  content.SetHasRect(true);
  content.Rect().size = {200, 800};
  Image& inside = content.AddComponent<Image>();
  inside.SetPicture(&WhitePicture(8, 8));
  auto& scroll = view.AddComponent<ScrollView>();
  scroll.SetNormalizedPosition(0.5f);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"a sprite moved", [&] { a.Owner().SetLayoutPosition({-60, 140}); }},
      {"a sprite faded", [&] { b.SetColor({0.2f, 0.2f, 1, 0.3f}); }},
      {"drawn in the other order", [&] { a.Owner().SetAsLastSibling(); }},
      {"scrolled", [&] { scroll.SetNormalizedPosition(0.8f); }},
      {"content inside the view tinted", [&] { inside.SetColor({0, 1, 0, 0.5f}); }},
      {"a sprite gone", [&] { b.Owner().SetActive(false); }},
      {"a sprite back, larger", [&] {
         b.Owner().SetActive(true);
         b.Owner().Rect().size = {260, 240};
       }},
  };
  // Long enough for the unchanged backdrop to become the renderer's base that regions start from.
  for (int frame = 0; frame < 130; ++frame) {
    a.Owner().SetLayoutPosition({-100.0f + static_cast<float>(frame % 7), 100});
    Draw();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const Frame byParts = Draw();
    engine->Render();  // the whole frame
    Frame whole;
    engine->Renderer()->ReadPixels(whole.rgba, whole.width, whole.height);
    int differing = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += std::abs(whole.rgba[i] - byParts.rgba[i]) > 3 ? 1 : 0;
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace engine::test
