// Where the screenshot card and the share captures read the screen, and the cut into RGB.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/CaptureGeometry.h"
#include "ui/CapturedPicture.h"

namespace glyphora {
namespace {

using Target = CaptureGeometry::ShareTarget;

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

struct ShareCase {
  int width, height;
  Target target;
  PixelBlock expected;
};

TEST(CaptureGeometry, ShareRectStartsAboveTheBottomAndStopsAtTheTop) {
  const ShareCase cases[] = {
      {1080, 1920, Target::System, {0, 385, 1080, 1330}},
      {1080, 1920, Target::Instagram, {0, 396, 1080, 1434}},
      // Aspect at or below 0.46205357: the second term is 0 up to 6471 pixels, 1 from 6472 on.
      {1080, 2340, Target::System, {0, 352, 1080, 1330}},
      {2000, 6471, Target::System, {0, 974, 2000, 2463}},
      {2000, 6472, Target::System, {0, 976, 2000, 2463}},
      // Wide screen: the height is cut to what is left above the bottom edge.
      {1080, 1400, Target::System, {0, 426, 1080, 974}},
      {1080, 1400, Target::Instagram, {0, 434, 1080, 966}},
  };
  for (const ShareCase& c : cases) {
    EXPECT_EQ(CaptureGeometry::ShareRect(c.width, c.height, c.target), c.expected)
        << c.width << " x " << c.height << (c.target == Target::System ? " system" : " instagram");
  }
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
