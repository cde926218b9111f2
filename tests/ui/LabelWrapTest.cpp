// Dialog texts that must break inside a word (Thai has no spaces between words) keep every
// character with its marks, so no line starts with a vowel or tone mark drawn on nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TextLayout.h"
#include "platform/headless/NullRenderBackend.h"
#include "platform/sdl/FontRuns.h"

namespace glyphora {
namespace {

bool StartsWithMark(const std::string& line) {
  const std::u32string text = platform::DecodeUtf8(line);
  if (text.empty()) return false;
  const char32_t c = text.front();
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || c == 0x0E33 || (c >= 0x0E34 && c <= 0x0E3A) ||
         (c >= 0x0E47 && c <= 0x0E4E);
}

TEST(LabelWrap, BreaksInsideWordsOnlyBetweenCharactersAndTheirMarks) {
  platform::NullRenderBackend renderer;
  const platform::FontId font = renderer.LoadFont(std::string(GLYPHORA_ASSET_DIR) + "/Font/NotoSansThai-Regular.ttf", 0, 20);
  ASSERT_NE(font, 0);
  const std::vector<std::string> texts = {
      "ต้องการออกจากเกมจริงๆใช่ไหมกระดานและคะแนนปัจจุบันจะถูกล้างใหม่ทั้งหมด",
      "พบความคืบหน้าที่บันทึกไว้บนเซิร์ฟเวอร์ทำต่อ",
      "Cho\xCC\x9B\xCC\x80i la\xCC\xA3i ngay",  // Vietnamese written with combining accents
  };
  for (const std::string& text : texts) {
    for (const float width : {11.0f, 23.0f, 47.0f, 90.0f}) {
      const std::vector<std::string> lines = engine::WrapText(renderer, font, text, width);
      std::string joined;
      for (const std::string& line : lines) {
        EXPECT_FALSE(StartsWithMark(line)) << "width " << width << ": \"" << line << "\"";
        joined += line;
      }
      std::string unspaced = text;
      std::erase(unspaced, ' ');
      std::erase(joined, ' ');
      EXPECT_EQ(joined, unspaced) << "nothing is lost or repeated";
    }
  }
}

}  // namespace
}  // namespace glyphora
