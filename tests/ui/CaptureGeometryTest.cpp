// Where the screenshot card and the share captures read the screen, and the cut into RGB.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/screenshot/CaptureGeometry.h"
#include "ui/screenshot/CapturedPicture.h"

namespace glyphora {
namespace {

struct CardCase {
  int width, height;
  PixelBlock expected;
};

TEST(CaptureGeometry, CardRectFollowsTheScreenAspect) {
  const CardCase cases[] = {
      {1080, 1920, {0, 264, 1080, 1235}},  // aspect 0.5625: no tall-screen shift
      {1080, 2340, {0, 483, 1080, 1235}},  // 322 + 161 on a tall screen
      {1000, 1778, {0, 245, 1000, 1144}},  // 1.144 x 1000 is 1144 in single precision
      {750, 1334, {0, 184, 750, 858}},     // the reference canvas
      {1200, 1400, {0, 193, 1200, 1372}},  // wide: reaches past the top (clipped by the picture)
  };
  for (const CardCase& c : cases) {
    EXPECT_EQ(CaptureGeometry::CardRect(c.width, c.height), c.expected) << c.width << " x " << c.height;
  }
}

struct ColumnCase {
  int width, height;
  PixelBlock column;
  PixelBlock card;
};

// The card's photo is read inside the game column: a screen of another shape than the layout
// gives the same photo as its column alone, shifted past the bars.
TEST(CaptureGeometry, CardPhotoIsReadInsideTheGameColumn) {
  const ColumnCase cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {0, 264, 1080, 1235}},      // the layout's shape: the whole screen
      {1080, 2340, {0, 210, 1080, 1920}, {0, 474, 1080, 1235}},    // taller: bars above and below
      {1280, 720, {438, 0, 404, 720}, {438, 100, 404, 462}},       // wider: bars at the sides
      {800, 800, {175, 0, 450, 800}, {175, 110, 450, 514}},
  };
  for (const ColumnCase& c : cases) {
    EXPECT_EQ(CaptureGeometry::ColumnRect(c.width, c.height), c.column) << c.width << " x " << c.height;
    EXPECT_EQ(CaptureGeometry::CardRectInColumn(c.width, c.height), c.card) << c.width << " x " << c.height;
  }
}

TEST(CaptureGeometry, LayoutRectangleOnScreenCountsRowsFromTheBottom) {
  // The card's frame (640 x 796 at y 60) on the reference screen and in a letter-boxed one.
  EXPECT_EQ(CaptureGeometry::CanvasRectOnScreen(750, 1334, {0, 60}, {640, 796}), (PixelBlock{55, 329, 640, 796}));
  EXPECT_EQ(CaptureGeometry::CanvasRectOnScreen(1500, 1334, {0, 60}, {640, 796}), (PixelBlock{430, 329, 640, 796}));
}

// A 3 x 4 screen whose pixel at (column x, row y from the top) is (x, y, 7, 200).
std::vector<std::uint8_t> Screen() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 3; ++x) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 200});
  }
  return rgba;
}

TEST(CapturedPicture, CutsABlockMeasuredFromTheBottomIntoRgb) {
  // Rows 1 and 2 from the bottom are rows 2 and 1 from the top.
  const CapturedPicture picture = CapturedPicture::FromScreen(Screen(), 3, 4, {1, 1, 2, 2});
  ASSERT_EQ(picture.width, 2);
  ASSERT_EQ(picture.height, 2);
  const std::vector<std::uint8_t> expected{1, 1, 7, 2, 1, 7, 1, 2, 7, 2, 2, 7};
  EXPECT_EQ(picture.rgb, expected);
  const std::vector<std::uint8_t> rgba = picture.ToRgba();
  ASSERT_EQ(rgba.size(), 16u);
  EXPECT_EQ(rgba[3], 255) << "the texture copy is opaque";
  EXPECT_EQ(rgba[4], 2);
}

TEST(CapturedPicture, PartsOutsideTheScreenAreCutOff) {
  const CapturedPicture top = CapturedPicture::FromScreen(Screen(), 3, 4, {0, 2, 3, 5});
  EXPECT_EQ(top.width, 3);
  EXPECT_EQ(top.height, 2);
  EXPECT_EQ(top.rgb[1], 0) << "the first row is the top row of the screen";
  EXPECT_TRUE(CapturedPicture::FromScreen(Screen(), 3, 4, {0, 4, 3, 2}).IsEmpty());
  EXPECT_TRUE(CapturedPicture::FromScreen({1, 2, 3}, 3, 4, {0, 0, 3, 4}).IsEmpty()) << "too few bytes";
}

}  // namespace
}  // namespace glyphora
