// The shared card cut to its frame's outline: the screen where the card covers it, the frame's
// own pixels over transparency outside, at the sizes the frame is drawn at.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/screenshot/CardCutout.h"

namespace glyphora {
namespace {

constexpr int kArt = 12;
constexpr std::array<std::uint8_t, 3> kScreen{10, 200, 30};

// A 12 x 12 frame, borders of 3: transparent around a card whose corners are cut off, a
// half-covered grey edge along its top, an opaque white body and a transparent photo window
// (5 ... 6) enclosed by the body. Colours are multiplied by alpha, as a drawn picture reads back.
std::vector<std::uint8_t> FrameArt() {
  std::vector<std::uint8_t> art(kArt * kArt * 4, 0);
  const auto set = [&](int x, int y, std::uint8_t grey, std::uint8_t alpha) {
    std::uint8_t* p = &art[(y * kArt + x) * 4];
    p[0] = p[1] = p[2] = grey;
    p[3] = alpha;
  };
  for (int y = 1; y < kArt - 1; ++y) {
    for (int x = 1; x < kArt - 1; ++x) {
      const bool corner = (x == 1 || x == kArt - 2) && (y == 1 || y == kArt - 2);
      const bool window = x >= 5 && x <= 6 && y >= 5 && y <= 6;
      if (corner || window) continue;
      if (y == 1) {
        set(x, y, 64, 128);  // grey 128 at half cover
      } else {
        set(x, y, 255, 255);
      }
    }
  }
  return art;
}

CapturedPicture Screen(int width, int height) {
  CapturedPicture screen;
  screen.width = width;
  screen.height = height;
  for (int i = 0; i < width * height; ++i) screen.rgb.insert(screen.rgb.end(), kScreen.begin(), kScreen.end());
  return screen;
}

struct Pixel {
  int x, y;
};

std::array<std::uint8_t, 4> At(const std::vector<std::uint8_t>& rgba, int width, Pixel p) {
  const std::uint8_t* v = &rgba[(p.y * width + p.x) * 4];
  return {v[0], v[1], v[2], v[3]};
}

TEST(CardCutoutTest, KeepsTheScreenInsideTheOutlineAndTheFrameOutsideIt) {
  struct Case {
    const char* name;
    int width, height;
    float scale;
    Pixel window;   // inside the photo window
    Pixel body;     // on the card's body
    Pixel topEdge;  // on the half-covered top edge, away from the corners
  };
  const Case cases[] = {
      {"drawn at its own size", 12, 12, 1.0f, {5, 6}, {3, 8}, {6, 1}},
      {"drawn twice as large", 24, 24, 2.0f, {11, 11}, {6, 16}, {12, 2}},
      {"middle stretched", 30, 16, 1.0f, {12, 8}, {4, 12}, {15, 1}},
  };
  const CardCutout cutout(FrameArt(), kArt, kArt, {3, 3, 3, 3});
  ASSERT_FALSE(cutout.IsEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> card = cutout.Cut(Screen(c.width, c.height), c.scale);
    ASSERT_EQ(card.size(), static_cast<std::size_t>(c.width * c.height * 4));
    const std::array<std::uint8_t, 4> opaqueScreen{kScreen[0], kScreen[1], kScreen[2], 255};
    EXPECT_EQ(At(card, c.width, c.window), opaqueScreen) << "the photo window is inside the card";
    EXPECT_EQ(At(card, c.width, c.body), opaqueScreen);
    EXPECT_EQ(At(card, c.width, c.topEdge), (std::array<std::uint8_t, 4>{128, 128, 128, 128}))
        << "the edge is the frame's own colour at its own cover";
    for (const Pixel corner : {Pixel{0, 0}, Pixel{c.width - 1, 0}, Pixel{0, c.height - 1}, Pixel{c.width - 1, c.height - 1}}) {
      EXPECT_EQ(At(card, c.width, corner)[3], 0) << corner.x << "," << corner.y;
    }
    // The screen behind never shows through: its colour is only ever kept opaque.
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::array<std::uint8_t, 4> p = At(card, c.width, {x, y});
        const bool screenColour = p[0] == kScreen[0] && p[1] == kScreen[1] && p[2] == kScreen[2];
        if (p[3] < 255) {
          EXPECT_FALSE(screenColour) << x << "," << y;
        }
      }
    }
  }
}

TEST(CardCutoutTest, WithoutTheFramePictureTheScreenIsKeptWhole) {
  const CardCutout unread({}, 0, 0, {3, 3, 3, 3});
  EXPECT_TRUE(unread.IsEmpty());
  const std::vector<std::uint8_t> card = unread.Cut(Screen(4, 3), 1.0f);
  ASSERT_EQ(card.size(), 4u * 3u * 4u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(card, 4, {x, y}), (std::array<std::uint8_t, 4>{10, 200, 30, 255}));
  }
  EXPECT_TRUE(CardCutout(std::vector<std::uint8_t>(10, 0), 12, 12, {}).IsEmpty()) << "bytes that do not match the size";
}

}  // namespace
}  // namespace glyphora
