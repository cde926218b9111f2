#include "platform/sdl/FontRuns.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Font 0 has Latin letters, digits and spaces; font 1 has Thai and spaces; font 2 has Hangul.
bool HasGlyph(int font, char32_t c) {
  const bool space = c == U' ';
  switch (font) {
    case 0: return space || c < 0x80;
    case 1: return space || (c >= 0x0E00 && c <= 0x0E7F);
    case 2: return c >= 0xAC00 && c <= 0xD7A3;
  }
  return false;
}

std::vector<std::pair<int, std::string>> Runs(std::string_view text, int fontCount = 3) {
  std::vector<std::pair<int, std::string>> out;
  for (const FontRun& run : SplitIntoFontRuns(text, fontCount, HasGlyph)) out.emplace_back(run.font, run.text);
  return out;
}

using RunList = std::vector<std::pair<int, std::string>>;

TEST(FontRunsTest, SplitsByTheFirstFontThatHasEachCharacter) {
  const struct {
    const char* text;
    RunList runs;
  } cases[] = {
      {"Hello", {{0, "Hello"}}},
      {"", {}},
      {"Score 120", {{0, "Score 120"}}},
      // Thai with its vowels and tone marks stays in one piece, spaces included.
      {"สวัสดี ครับ", {{1, "สวัสดี ครับ"}}},
      {"ค่าเฉลี่ย 12", {{1, "ค่าเฉลี่ย "}, {0, "12"}}},
      {"Level ที่ 3", {{0, "Level "}, {1, "ที่ "}, {0, "3"}}},
      {"점수 99", {{2, "점수"}, {0, " 99"}}},
      // A character no font has stays with its neighbours.
      {"a☃b", {{0, "a☃b"}}},
      {"☃a", {{0, "☃a"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Runs(c.text), c.runs) << c.text;
  }
}

TEST(FontRunsTest, CombiningMarksFollowTheirBaseWhenItsFontHasThem) {
  // A Thai tone mark after a Latin letter: font 0 lacks it, so it goes to the Thai font.
  EXPECT_EQ(Runs("a\u0E48"), (RunList{{0, "a"}, {1, "\u0E48"}}));
  // With only the first font, everything is font 0.
  EXPECT_EQ(Runs("ก a", 1), (RunList{{0, "ก a"}}));
}

TEST(FontRunsTest, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xff" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(DecodeUtf8("\xe0\x80\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // overlong
  EXPECT_EQ(DecodeUtf8("\xed\xa0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
  EXPECT_EQ(DecodeUtf8("\xe2\x82"), (std::u32string{0xFFFD, 0xFFFD}));              // cut short
  EXPECT_EQ(DecodeUtf8("€𝄞"), (std::u32string{0x20AC, 0x1D11E}));
  std::string encoded;
  for (const char32_t c : DecodeUtf8("é€𝄞x")) AppendUtf8(encoded, c);
  EXPECT_EQ(encoded, "é€𝄞x");
}

}  // namespace
}  // namespace platform
