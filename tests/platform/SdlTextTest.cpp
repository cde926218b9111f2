/*
 * Measures text and draws it through the backend, then compares the sizes reported with the ink
 * found in the pixels. The fixture opens one Latin font at 32 pixels on a 400 x 200 offscreen
 * backend, and its Draw helper puts a single text on a black frame and reads it back. Fallback
 * fonts are a setting of the whole backend and change later measurements, so tests set them at a
 * chosen point. The fonts come from fixed system paths and must be installed.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "RenderTestImage.h"
#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/sdl/SdlRenderBackend.h"

// Text through the SDL backend with the system's fonts.
namespace platform {
namespace {

using Pixel = std::array<int, 4>;
// The frame's clear colour, which InkBox takes as the background: ink is what differs from it.
constexpr Pixel kBlack{0, 0, 0, 255};

const std::filesystem::path kFonts = "/usr/share/fonts";
const std::filesystem::path kRoboto = kFonts / "truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";
const std::filesystem::path kThai = kFonts / "truetype/noto/NotoSansThai-Bold.ttf";
const std::filesystem::path kCjk = kFonts / "opentype/noto/NotoSansCJK-Bold.ttc";

class SdlTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    ClearLog();
    _backend = SdlRenderBackend::CreateOffscreen(400, 200);
    ASSERT_NE(_backend, nullptr);
    // The arguments are the file, the face's index in it and the size in pixels; an id of 0 means
    // the font could not be opened.
    _roboto = _backend->LoadFont(kRoboto, 0, 32);
    ASSERT_NE(_roboto, 0) << "missing font " << kRoboto;
  }
  void TearDown() override { SetLogEcho(true); }

  // Begins a new frame each time, so the ink in the result belongs to this text alone.
  RenderTestImage Draw(FontId font, std::string_view text, PixelRect box, TextAlign align = TextAlign::Left,
                       Rgba color = {1, 1, 1, 1}) {
    _backend->BeginFrame({0, 0, 0, 1});
    _backend->DrawText(font, text, box, align, color);
    return RenderTestImage::Read(*_backend);
  }

  std::unique_ptr<SdlRenderBackend> _backend;
  FontId _roboto = 0;
};

TEST_F(SdlTextTest, DrawsInsideTheMeasuredBox) {
  const TextureSize size = _backend->MeasureText(_roboto, "Hello, World");
  EXPECT_GT(size.width, 100);
  EXPECT_GE(size.height, 32);
  const PixelRect box{20, 40, 360, 100};
  const auto ink = Draw(_roboto, "Hello, World", box).InkBox(kBlack);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 20 + size.width);
  // Without this lower bound a far too wide measurement would pass the checks above.
  EXPECT_GT(ink.Width(), size.width * 9 / 10);
  // The block is centred vertically in the box.
  const int top = 40 + (100 - size.height) / 2;
  EXPECT_GE(ink.top, top);
  EXPECT_LE(ink.bottom, top + size.height);
}

TEST_F(SdlTextTest, AlignsLinesInTheBox) {
  const PixelRect box{50, 0, 300, 200};
  const int width = _backend->MeasureText(_roboto, "Align").width;
  const struct {
    TextAlign align;
    // The left edge of the measured text, not of its ink. With a width of 80 the three are 50, 160
    // and 270.
    int left;
  } cases[] = {{TextAlign::Left, 50}, {TextAlign::Center, 50 + (300 - width) / 2}, {TextAlign::Right, 350 - width}};
  for (const auto& c : cases) {
    const auto ink = Draw(_roboto, "Align", box, c.align).InkBox(kBlack);
    // A glyph's ink starts a little beside its origin, hence the 4 pixels of tolerance.
    EXPECT_NEAR(ink.left, c.left, 4) << static_cast<int>(c.align);
    EXPECT_LE(ink.right, c.left + width + 1) << static_cast<int>(c.align);
  }
}

TEST_F(SdlTextTest, ColourAndOpacityTintTheText) {
  const auto image = Draw(_roboto, "IIII", {0, 0, 400, 200}, TextAlign::Center, {1, 0, 0, 1});
  const auto ink = image.InkBox(kBlack);
  ASSERT_FALSE(ink.Empty());
  int strongest = 0;
  for (int y = ink.top; y <= ink.bottom; ++y) {
    for (int x = ink.left; x <= ink.right; ++x) {
      const Pixel p = image.At(x, y);
      // Holds for the smoothed edges too: they may be darker red but must not take on green or
      // blue.
      EXPECT_EQ(p[1], 0);
      EXPECT_EQ(p[2], 0);
      strongest = std::max(strongest, p[0]);
    }
  }
  EXPECT_EQ(strongest, 255);

  const auto faint = Draw(_roboto, "IIII", {0, 0, 400, 200}, TextAlign::Center, {1, 1, 1, 0.5f});
  int brightest = 0;
  // Reuses the ink box of the red text, since the same text in the same box lands in the same
  // place. Half opacity turns the full 255 into about 128.
  for (int x = ink.left; x <= ink.right; ++x) brightest = std::max(brightest, faint.At(x, (ink.top + ink.bottom) / 2)[0]);
  EXPECT_NEAR(brightest, 128, 2);
}

TEST_F(SdlTextTest, SeveralLinesStackDownwards) {
  const TextureSize one = _backend->MeasureText(_roboto, "Top");
  const TextureSize two = _backend->MeasureText(_roboto, "Top\nBottom line");
  const TextureSize withBlank = _backend->MeasureText(_roboto, "Top\n\nBottom");
  // The block is as wide as its widest line.
  EXPECT_EQ(two.width, _backend->MeasureText(_roboto, "Bottom line").width);
  EXPECT_GE(two.height, 2 * one.height);
  // An empty line in the middle still takes up height.
  EXPECT_GT(withBlank.height, two.height);
  // A carriage return before the line break must add no width.
  EXPECT_EQ(_backend->MeasureText(_roboto, "Top\r\nBottom line").width, two.width);

  const auto image = Draw(_roboto, "Top\nBottom line", {0, 0, 400, 200}, TextAlign::Center);
  // Two lines centred in a height of 200 meet at y = 100, so the halves hold one line each. The
  // wider ink below shows that the second line is under the first.
  const auto upper = image.InkBox(kBlack, 0, 0, 399, 99);
  const auto lower = image.InkBox(kBlack, 0, 100, 399, 199);
  ASSERT_FALSE(upper.Empty());
  ASSERT_FALSE(lower.Empty());
  EXPECT_GT(lower.Width(), upper.Width());
}

TEST_F(SdlTextTest, MissingCharactersComeFromTheFallbackFonts) {
  const FontId thai = _backend->LoadFont(kThai, 0, 32);
  ASSERT_NE(thai, 0);
  const std::string thaiPart = "สวัสดีครับ";
  const std::string latinPart = " Level 12";
  const int thaiAlone = _backend->MeasureText(thai, thaiPart).width;
  // Measured once before the fallbacks are set: that size is not the one given after.
  _backend->MeasureText(thai, thaiPart + latinPart);

  _backend->SetFallbackFonts({kRoboto});
  const TextureSize mixed = _backend->MeasureText(thai, thaiPart + latinPart);
  EXPECT_GT(mixed.width, thaiAlone);
  // The Latin letters are Roboto's: the mixed line is the Thai part plus Roboto's Latin part
  // (the space stays with the Thai run).
  EXPECT_NEAR(mixed.width, _backend->MeasureText(thai, thaiPart + " ").width +
                               _backend->MeasureText(_roboto, "Level 12").width, 1);

  const auto ink = Draw(thai, thaiPart + latinPart, {0, 0, 400, 200}).InkBox(kBlack);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GT(ink.Width(), thaiAlone);
  // The box starts at x = 0, so the ink's right edge can be compared with the width directly.
  EXPECT_LE(ink.right, mixed.width);
}

TEST_F(SdlTextTest, ThaiIsShapedAsOneRun) {
  const FontId thai = _backend->LoadFont(kThai, 0, 32);
  // The test does not start SDL_ttf itself: it relies on the backend having done so, and opens the
  // font after it.
  TTF_Font* font = TTF_OpenFont(kThai.c_str(), 32);
  ASSERT_NE(font, nullptr);
  // Hinting can change the widths of glyphs, so both sides have to use the same setting for the
  // widths to be equal.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);  // as the backend opens its fonts
  int width = 0, height = 0;
  TTF_SizeUTF8(font, "น้ำใจ ที่นี่", &width, &height);
  TTF_CloseFont(font);
  // With a fallback set, text can be split between fonts. The width equals that of one undivided
  // call only if marks and spaces stay in the Thai run.
  _backend->SetFallbackFonts({kRoboto});
  EXPECT_EQ(_backend->MeasureText(thai, "น้ำใจ ที่นี่").width, width);
}

TEST_F(SdlTextTest, UnknownFontsAndEmptyTextDrawNothing) {
  EXPECT_EQ(_backend->LoadFont("/no/such/font.ttf", 0, 20), 0);
  EXPECT_TRUE(LogContains("/no/such/font.ttf"));
  // A size of 0 is refused although the file is there.
  EXPECT_EQ(_backend->LoadFont(kRoboto, 0, 0), 0);
  EXPECT_EQ(_backend->MeasureText(0, "abc").width, 0);
  EXPECT_TRUE(Draw(0, "abc", {0, 0, 400, 200}).InkBox(kBlack).Empty());
  EXPECT_TRUE(Draw(_roboto, "", {0, 0, 400, 200}).InkBox(kBlack).Empty());
  // Spaces have a width but leave no ink.
  EXPECT_TRUE(Draw(_roboto, "   ", {0, 0, 400, 200}).InkBox(kBlack).Empty());
  EXPECT_EQ(_backend->MeasureText(_roboto, "").width, 0);
  // The byte 0xff is never valid in UTF-8; the text around it must still be drawn.
  EXPECT_FALSE(Draw(_roboto, "bad \xff utf8", {0, 0, 400, 200}).InkBox(kBlack).Empty());
}

TEST_F(SdlTextTest, FontsAreOpenedOncePerFaceAndSize) {
  EXPECT_EQ(_backend->LoadFont(kRoboto, 0, 32), _roboto);
  // The size is part of a font's identity, and so is the face: the two ids below come from one
  // collection file.
  EXPECT_NE(_backend->LoadFont(kRoboto, 0, 33), _roboto);
  const FontId japanese = _backend->LoadFont(kCjk, 0, 32);
  const FontId korean = _backend->LoadFont(kCjk, 1, 32);
  ASSERT_NE(japanese, 0);
  ASSERT_NE(korean, 0);
  EXPECT_NE(japanese, korean);
}

// Fitting a label measures it at size after size on one face; each size measures as a font
// opened fresh at that size does, also where fallback faces fill in, and draws that wide.
TEST_F(SdlTextTest, MeasuringAtManySizesMatchesFreshFonts) {
  const std::vector<std::filesystem::path> fallbacks{kRoboto, kCjk, kThai};
  const std::vector<std::string> texts{"Score 12345", "Level \xec\xa0\x90\xec\x88\x98 \xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2"};
  // Goes down and up and comes back to 40 and 36, so a size left over from the measurement before
  // would show.
  const std::vector<int> sizes{40, 36, 12, 32, 40, 20, 36};
  _backend->SetFallbackFonts(fallbacks);
  for (const int pixels : sizes) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text + " at " + std::to_string(pixels) + " px");
      const TextureSize measured = _backend->MeasureText(_backend->LoadFont(kRoboto, 0, pixels), text);
      // A new backend for each measurement has opened no other size, so its result cannot depend
      // on earlier ones.
      auto fresh = SdlRenderBackend::CreateOffscreen(400, 200);
      fresh->SetFallbackFonts(fallbacks);
      const TextureSize expected = fresh->MeasureText(fresh->LoadFont(kRoboto, 0, pixels), text);
      EXPECT_EQ(measured.width, expected.width);
      EXPECT_EQ(measured.height, expected.height);
    }
  }
  const FontId font = _backend->LoadFont(kRoboto, 0, 36);
  const TextureSize measured = _backend->MeasureText(font, texts[1]);
  const auto ink = Draw(font, texts[1], {0, 0, 400, 200}).InkBox(kBlack);
  EXPECT_LE(ink.Width(), measured.width);
  // The ink may fall short of the measured width by the margins at both ends, but by less than 8
  // pixels.
  EXPECT_GT(ink.Width(), measured.width - 8);
}

// A face is read into memory once: sizes opened later come from those bytes, so they draw the
// same even after the file itself has gone.
TEST_F(SdlTextTest, LaterSizesOfAFaceComeFromItsBytesInMemory) {
  const TempFolder folder;
  const std::filesystem::path copy = folder / "Copy.ttf";
  std::filesystem::copy_file(kRoboto, copy);
  // Opening this size reads the file. Size 20 of the copy is first asked for after the file is
  // removed, so it cannot come from a font already open.
  const FontId first = _backend->LoadFont(copy, 0, 32);
  ASSERT_NE(first, 0);
  const auto expected = Draw(_backend->LoadFont(kRoboto, 0, 20), "Game over", {0, 0, 400, 200});
  std::filesystem::remove(copy);
  const auto drawn = Draw(_backend->LoadFont(copy, 0, 20), "Game over", {0, 0, 400, 200});
  EXPECT_GT(drawn.InkBox(kBlack).Width(), 0);
  // Compares the whole image byte by byte with the one drawn from the original file.
  EXPECT_EQ(drawn.rgba, expected.rgba);
  EXPECT_FALSE(LogContains("cannot open font")) << "drawn with the measuring face instead";
}

TEST_F(SdlTextTest, RenderedLinesAreCachedUpToABound) {
  _backend->BeginFrame({0, 0, 0, 1});
  for (int i = 0; i < 600; ++i) _backend->DrawText(_roboto, "line " + std::to_string(i), {0, 0, 400, 200}, TextAlign::Left, {});
  // 600 different lines were drawn, so 88 had to make room to stay at 512.
  EXPECT_EQ(_backend->CachedTextLines(), 512u);
  const auto before = _backend->CachedTextLines();
  // The newest line is drawn once more, and the count must stay at the bound.
  _backend->DrawText(_roboto, "line 599", {0, 0, 400, 200}, TextAlign::Left, {});
  EXPECT_EQ(_backend->CachedTextLines(), before);
}

// Every language the game ships with, drawn with the fonts it would pick; the picture is kept for
// a look by eye.
TEST_F(SdlTextTest, SampleOfEveryScriptHasInkOnEveryLine) {
  // Seven lines at steps of 78 from y = 10 end at 548, which fits in the height of 560.
  auto backend = SdlRenderBackend::CreateOffscreen(640, 560);
  ASSERT_NE(backend, nullptr);
  backend->SetFallbackFonts({kRoboto, kCjk, kThai});
  const struct {
    std::filesystem::path file;
    // The collection holds several faces, and the index picks the one for the line's language.
    int face;
    const char* text;
  } lines[] = {
      {kRoboto, 0, "Latin: Merge the buildings! 1,234"},
      {kCjk, 1, "한국어: 건물을 합쳐 보세요 1,234"},
      {kCjk, 0, "日本語: 建物を合体させよう！"},
      {kCjk, 2, "中文: 合并建筑，建造奇迹！"},
      {kThai, 0, "ไทย: รวมสิ่งก่อสร้าง น้ำใจ 1,234"},
      {kRoboto, 0, "Tiếng Việt: Hợp nhất các công trình, kỳ quan"},
      {kRoboto, 0, "Русский: Объединяйте здания!"},
  };
  backend->BeginFrame({0.1f, 0.1f, 0.2f, 1});
  float y = 10;
  for (const auto& line : lines) {
    const FontId font = backend->LoadFont(line.file, line.face, 30);
    ASSERT_NE(font, 0) << line.file;
    backend->DrawText(font, line.text, {10, y, 620, 70}, TextAlign::Left, {1, 1, 1, 1});
    // A box is 70 high, and the 8 pixels between boxes keep one line's ink out of the next line's
    // check.
    y += 78;
  }
  RenderTestImage image = RenderTestImage::Read(*backend);
  ASSERT_EQ(image.width, 640);
  // Taken from the picture, because 0.1 and 0.2 are rounded to bytes on the way. The corner lies
  // outside the text boxes, which start at (10, 10).
  const Pixel background = image.At(0, 0);
  for (int i = 0; i < 7; ++i) {
    // Looks at one box's 70 rows; the first is 10 to 79, the second 88 to 157. More than 300
    // pixels of ink means the line was drawn over a good part of its length.
    EXPECT_GT(image.InkBox(background, 0, 10 + i * 78, 639, 10 + i * 78 + 69).Width(), 300) << lines[i].text;
  }
  const auto file = std::filesystem::temp_directory_path() / "glyphora-text-sample.png";
  EXPECT_TRUE(SavePng(file, image.rgba, image.width, image.height));
  std::printf("text sample: %s\n", file.c_str());
}

}  // namespace
}  // namespace platform
