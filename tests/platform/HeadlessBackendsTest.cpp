/*
 * Tests the render backend and the input source used without a window. The render backend still
 * has observable results: picture sizes from file headers, text sizes by a fixed rule, and pixels
 * that show the clear colour or an empty target. The input source is a plain first-in, first-out
 * queue.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestImage.h"
#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/headless/NullRenderBackend.h"
#include "platform/headless/QueuedInputSource.h"

// The backends for runs without a window.
namespace platform {
namespace {

class NullRenderBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Quiet and emptied, so LogContains sees messages of this test alone; TearDown turns the echo
    // on again because the setting outlives the fixture.
    SetLogEcho(false);
    ClearLog();
  }
  void TearDown() override { SetLogEcho(true); }

  TempFolder _folder;
  NullRenderBackend _backend{450, 800};
};

TEST_F(NullRenderBackendTest, PicturesAreSizedFromTheirHeader) {
  // Four bytes per pixel make 740 bytes. Unequal sides would show a swapped width and height.
  ASSERT_TRUE(SavePng(_folder / "wide.png", std::vector<std::uint8_t>(37 * 5 * 4, 200), 37, 5));
  const TextureId wide = _backend.LoadTexture(_folder / "wide.png");
  ASSERT_NE(wide, 0);
  EXPECT_EQ(_backend.GetTextureSize(wide).width, 37);
  EXPECT_EQ(_backend.GetTextureSize(wide).height, 5);

  // Together with the missing file these cover a wrong signature and a file that ends inside its
  // header. Each must give id 0 and a log line naming the path.
  std::ofstream(_folder / "text.png") << "definitely not a PNG file, but long enough";
  std::ofstream(_folder / "short.png", std::ios::binary) << "\x89PNG\r\n";
  for (const char* name : {"missing.png", "text.png", "short.png"}) {
    ClearLog();
    EXPECT_EQ(_backend.LoadTexture(_folder / name), 0) << name;
    EXPECT_TRUE(LogContains((_folder / name).string())) << name;
  }
  _backend.DestroyTexture(wide);
  EXPECT_EQ(_backend.GetTextureSize(wide).width, 0);
}

TEST_F(NullRenderBackendTest, TextIsMeasuredByCharacters) {
  const std::filesystem::path fontFile = _folder / "font.ttf";
  std::ofstream(fontFile) << "font";
  const FontId font = _backend.LoadFont(fontFile, 0, 20);
  ASSERT_NE(font, 0);
  // Loading the same file, index and size again gives the same id.
  EXPECT_EQ(_backend.LoadFont(fontFile, 0, 20), font);
  EXPECT_EQ(_backend.LoadFont(_folder / "missing.ttf", 0, 20), 0);

  const struct {
    const char* text;
    int width;
    int height;
  } cases[] = {{"abc", 33, 24}, {"", 0, 24}, {"한국어", 33, 24}, {"ab\nabcdef", 66, 48}, {"a\n", 11, 48}};
  for (const auto& c : cases) {
    const TextureSize size = _backend.MeasureText(font, c.text);
    EXPECT_EQ(size.width, c.width) << c.text;
    EXPECT_EQ(size.height, c.height) << c.text;
  }
  EXPECT_EQ(_backend.MeasureText(0, "abc").width, 0);
}

TEST_F(NullRenderBackendTest, ReadsBackTheClearColourOrAnEmptyTarget) {
  _backend.BeginFrame({1, 0, 0, 1});
  RenderTestImage image = RenderTestImage::Read(_backend);
  ASSERT_EQ(image.width, 450);
  ASSERT_EQ(image.height, 800);
  // The last pixel is read to show that the colour fills the buffer to its end.
  EXPECT_EQ(image.At(449, 799), (std::array<int, 4>{255, 0, 0, 255}));

  const TextureId target = _backend.CreateTarget(8, 4);
  // While a target is set, reading back yields its size and pixels instead of the window's.
  _backend.SetTarget(target);
  image = RenderTestImage::Read(_backend);
  ASSERT_EQ(image.width, 8);
  EXPECT_EQ(image.At(7, 3), (std::array<int, 4>{0, 0, 0, 0}));
  _backend.DestroyTexture(target);
  // Destroying the target in use puts drawing back on the default one, id 0.
  EXPECT_EQ(_backend.CurrentTarget(), 0);
  EXPECT_EQ(_backend.CreateTarget(0, 4), 0);
}

TEST(QueuedInputSourceTest, HandsOutEventsInOrder) {
  QueuedInputSource input;
  InputEvent event;
  EXPECT_FALSE(input.Poll(event));
  input.Push({InputEvent::Type::PointerDown, 1, 2});
  input.Push({InputEvent::Type::KeyDown, 0, 0, Key::Back});
  EXPECT_EQ(input.Pending(), 2u);
  ASSERT_TRUE(input.Poll(event));
  EXPECT_EQ(event.type, InputEvent::Type::PointerDown);
  EXPECT_EQ(event.y, 2);
  ASSERT_TRUE(input.Poll(event));
  EXPECT_EQ(event.key, Key::Back);
  EXPECT_FALSE(input.Poll(event));
}

}  // namespace
}  // namespace platform
