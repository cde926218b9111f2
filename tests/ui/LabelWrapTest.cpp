// Dialog texts that must break inside a word (Thai has no spaces between words) keep every
// character with its marks, so no line starts with a vowel or tone mark drawn on nothing.
// Japanese and Chinese lines follow the usual line-break rules, Thai breaks between words where
// its table marks them, labels wrap before they shrink in balanced lines, and the labels of a
// fit group are drawn at one size.
#include <filesystem>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TextLayout.h"
#include "engine/components/Canvas.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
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

// The null backend measures every character as 0.55 of the pixel size wide and a line as 1.2
// of it high: at 20 px a character is 11 px wide.
class TextRules : public ::testing::Test {
 protected:
  platform::FontId FontAt(int pixels) {
    // The built font is cut down to the game's characters (.otf), or the whole collection (.ttc).
    const std::string font = std::string(GLYPHORA_ASSET_DIR) + "/Font/NotoSansJP-Bold";
    return renderer.LoadFont(std::filesystem::exists(font + ".otf") ? font + ".otf" : font + ".ttc", 0, pixels);
  }
  platform::NullRenderBackend renderer;
};

TEST_F(TextRules, LinesBreakByTheRulesOfTheirScript) {
  const struct {
    const char* text;
    float width;
    engine::WordBreak wordBreak;
    std::vector<std::string> lines;
  } cases[] = {
      // A comma, an exclamation mark, a prolonged-sound mark and a small kana never start a line.
      {"あいう、えお", 33, engine::WordBreak::Script, {"あい", "う、え", "お"}},
      {"合体！", 22, engine::WordBreak::Script, {"合", "体！"}},
      {"同じ？ええ", 33, engine::WordBreak::Script, {"同じ？", "ええ"}},
      {"ゲーム", 22, engine::WordBreak::Script, {"ゲー", "ム"}},
      {"あっぱれ", 22, engine::WordBreak::Script, {"あっ", "ぱれ"}},
      {"中文。好", 33, engine::WordBreak::Script, {"中文。", "好"}},
      // An opening bracket stays with what it opens.
      {"あ「い」う", 33, engine::WordBreak::Script, {"あ", "「い」", "う"}},
      // Latin words stay whole unless breaking anywhere is allowed; spaces break first.
      {"Achievements", 55, engine::WordBreak::Script, {"Achievements"}},
      {"Achievements", 55, engine::WordBreak::Anywhere, {"Achie", "vemen", "ts"}},
      {"Turn Sound Off", 110, engine::WordBreak::Script, {"Turn Sound", "Off"}},
      // A Latin name inside Japanese text breaks where the Japanese begins.
      {"Glyphoraの新しい", 55, engine::WordBreak::Script, {"Glyphora", "の新しい"}},
      {"Line one\nLine two", 200, engine::WordBreak::Script, {"Line one", "Line two"}},
      // A no-break space keeps a date with its time, in Latin and in Japanese text alike.
      {"saved 2026/06/15\u00A012:30", 180, engine::WordBreak::Script, {"saved", "2026/06/15\u00A012:30"}},
      {"保存 2026/06/15\u00A012:30", 180, engine::WordBreak::Script, {"保存", "2026/06/15\u00A012:30"}},
      // Japanese whose table marks its phrases with "\u200B" breaks at the marks only, not
      // inside a katakana word; only when words must break may it break between characters.
      {"効果音を\u200Bオフに\u200Bする", 77, engine::WordBreak::Script, {"効果音をオフに", "する"}},
      {"効果音を\u200Bオフに\u200Bする", 66, engine::WordBreak::Script, {"効果音を", "オフにする"}},
      {"効果音を\u200Bオフに\u200Bする", 44, engine::WordBreak::Script, {"効果音を", "オフに", "する"}},
      {"サポート\u200Bメールが", 66, engine::WordBreak::Script, {"サポート", "メールが"}},
      {"サポート\u200Bメール", 33, engine::WordBreak::Anywhere, {"サポー", "トメー", "ル"}},
  };
  const platform::FontId font = FontAt(20);
  ASSERT_NE(font, 0);
  for (const auto& c : cases) {
    EXPECT_EQ(engine::WrapText(renderer, font, c.text, c.width, c.wordBreak), c.lines) << c.text << " in " << c.width;
  }
}

TEST_F(TextRules, ThaiBreaksBetweenWordsWhereTheTextMarksThemAndElseAtSyllableEdges) {
  // "\u200B" marks a break between words, as the Thai string table does.
  const struct {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      // Marked text breaks at its marks only, and the marks are not part of the lines.
      {"ปิดเสียง\u200Bเอฟเฟกต์", 100, {"ปิดเสียง", "เอฟเฟกต์"}},
      {"ยุค\u200Bอุตสาหกรรม", 150, {"ยุคอุตสาหกรรม"}},
      {"คุณ\u200Bมี\u200Bเกม\u200Bที่\u200Bยัง\u200Bเล่น\u200Bไม่\u200Bจบ จะ\u200Bเล่น\u200Bต่อ\u200Bจาก\u200Bครั้ง\u200Bก่อน\u200Bไหม", 200,
       {"คุณมีเกมที่ยังเล่น", "ไม่จบ จะเล่นต่อจาก", "ครั้งก่อนไหม"}},
      // Without marks: never after a leading vowel, nor before a following vowel or a silenced
      // consonant.
      {"ตกแต่ง", 44, {"ตก", "แต่ง"}},
      {"มานะ", 33, {"มา", "นะ"}},
      {"โลกาภิวัตน์", 99, {"โลกาภิวั", "ตน์"}},
      // A closing sign after a space stays with the word before it.
      {"Oui ou non ?", 110, {"Oui ou", "non ?"}},
  };
  const platform::FontId font = FontAt(20);
  ASSERT_NE(font, 0);
  for (const auto& c : cases) {
    EXPECT_EQ(engine::WrapText(renderer, font, c.text, c.width, engine::WordBreak::Script), c.lines)
        << c.text << " in " << c.width;
  }
}

TEST_F(TextRules, LabelsWrapBeforeTheyShrinkAndBreakWordsOnlyWhenNothingElseFits) {
  const struct {
    const char* text;
    float width, height;
    int startPixels;
    bool wrap;
    int pixels;
    std::vector<std::string> lines;
  } cases[] = {
      // Wrapped lines come out balanced, not a full line over a lone word.
      {"Turn Sound Off", 180, 80, 32, true, 32, {"Turn", "Sound Off"}},
      {"Thời kỳ Đồ đá", 110, 60, 20, true, 20, {"Thời kỳ", "Đồ đá"}},
      {"Achievements", 180, 80, 32, true, 25, {"Achievements"}},
      // A line under a pixel wider than its box fits it, as it would unwrapped: it is not
      // split into two lines that are too tall, and so not shrunk.
      {"Turn Sound Off", 246.5f, 40, 32, true, 32, {"Turn Sound Off"}},
      // Too long even at half the size: the word breaks at the full size instead.
      {"Donaudampfschifffahrt", 60, 200, 20, true, 20, {"Donau", "dampf", "schif", "ffahr", "t"}},
      {"Hello world", 56, 100, 20, false, 9, {"Hello world"}},
      {"", 100, 50, 20, true, 20, {""}},
  };
  for (const auto& c : cases) {
    const engine::FittedText fitted = engine::FitText(
        renderer, [this](int pixels) { return FontAt(pixels); }, c.text, c.width, c.height, c.startPixels, c.wrap);
    EXPECT_EQ(fitted.pixels, c.pixels) << c.text;
    EXPECT_EQ(fitted.lines, c.lines) << c.text;
  }
}

TEST(FitGroup, ShownLabelsOfAGroupShareTheSizeOfTheLabelThatNeedsTheLeast) {
  platform::SetLogEcho(false);
  engine::EngineConfig config;
  config.assetRoot = GLYPHORA_ASSET_DIR;
  config.renderer = std::make_unique<platform::NullRenderBackend>(750, 1334);
  engine::Engine engine(std::move(config));
  engine::SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  const auto label = [&](const char* name, const char* text, const char* group) -> engine::Text& {
    engine::SceneObject& object = engine.CreateObject(name, &canvas);
    auto& label = object.AddComponent<engine::Text>();
    object.Rect().size = {200, 40};
    label.SetText(text);
    label.SetFont("Font/Roboto-Bold");
    label.SetSize(30);
    label.Configure({{"wrap", false}, {"fitGroup", group}});
    label.SetText(text);
    return label;
  };
  engine::Text& shortLabel = label("Short", "Swipe", "Buttons");
  engine::Text& longLabel = label("Long", "Achievements won", "Buttons");
  engine::Text& alone = label("Alone", "Tutorial", "");
  engine.RunFrames(1, 1.0f / 60);
  engine.Render();
  EXPECT_LT(longLabel.CachedLayout().pixels, 30) << "the long label shrinks to fit";
  EXPECT_EQ(shortLabel.CachedLayout().pixels, longLabel.CachedLayout().pixels);
  EXPECT_EQ(alone.CachedLayout().pixels, 30) << "a label outside the group keeps its own size";

  longLabel.Owner().SetActive(false);
  engine.Render();
  EXPECT_EQ(shortLabel.CachedLayout().pixels, 30) << "a hidden member does not hold the group back";
}

TEST(FitGroup, WrappingMembersWrapAtTheSizeOfTheGroupWhereOneLineIsTooShort) {
  platform::SetLogEcho(false);
  engine::EngineConfig config;
  config.assetRoot = GLYPHORA_ASSET_DIR;
  config.renderer = std::make_unique<platform::NullRenderBackend>(750, 1334);
  engine::Engine engine(std::move(config));
  engine::SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  const auto label = [&](const char* name, const char* text) -> engine::Text& {
    engine::SceneObject& object = engine.CreateObject(name, &canvas);
    auto& label = object.AddComponent<engine::Text>();
    object.Rect().size = {200, 80};
    label.SetFont("Font/Roboto-Bold");
    label.SetSize(30);
    label.Configure({{"wrap", true}, {"fitGroup", "Sound"}});
    label.SetText(text);
    return label;
  };
  engine::Text& sound = label("Sound", "Sound off now");
  engine::Text& music = label("Music", "Music off");
  const struct {
    const char* soundText;
    const char* musicText;
    int pixels;
    bool soundWraps;
  } cases[] = {
      // One line would need 27 px of 30: the long caption wraps at the full size instead, and
      // the short one keeps its line at that size.
      {"Sound off now", "Music off", 30, true},
      {"Sound effects off", "Music off", 30, true},
      // A word that cannot wrap holds the group at 18 px: at that size a caption wraps only
      // where one line is still too short for it.
      {"Sound effects off now", "Musicsoundseffects", 18, true},
      {"Sound off now", "Musicsoundseffects", 18, false},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.soundText);
    sound.SetText(c.soundText);
    music.SetText(c.musicText);
    engine.RunFrames(1, 1.0f / 60);
    engine.Render();
    EXPECT_EQ(sound.CachedLayout().pixels, c.pixels);
    EXPECT_EQ(music.CachedLayout().pixels, c.pixels);
    EXPECT_EQ(sound.CachedLayout().lines.find('\n') != std::string::npos, c.soundWraps);
    EXPECT_EQ(music.CachedLayout().lines, c.musicText);
  }
}

}  // namespace
}  // namespace glyphora
