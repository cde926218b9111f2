// Every character of every string table, and the digits and Latin letters callers put into
// texts, is drawn by the language's label font or one of the renderer's fallback fonts, so no
// language shows missing-glyph boxes.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "ServiceTestSupport.h"
#include "platform/RenderBackend.h"
#include "platform/sdl/FontRuns.h"
#include "services/FallbackFonts.h"
#include "services/LocalizationManager.h"

namespace glyphora {
namespace {

// Draws nothing; remembers the fallback fonts it was given.
class FallbackRecorder final : public platform::RenderBackend {
 public:
  // Filled through SetFallbackFonts. If nothing sets it, it stays empty and the size check in the
  // first test fails.
  std::vector<std::filesystem::path> fallbacks;

  // The overrides return fixed values, because glyph coverage is asked of SDL_ttf directly and not
  // of this renderer.
  platform::TextureSize OutputSize() const override { return {750, 1334}; }
  platform::TextureId LoadTexture(const std::filesystem::path&) override { return 0; }
  platform::TextureSize GetTextureSize(platform::TextureId) const override { return {}; }
  platform::FontId LoadFont(const std::filesystem::path&, int, int) override { return 1; }
  void SetFallbackFonts(const std::vector<std::filesystem::path>& files) override { fallbacks = files; }
  platform::TextureSize MeasureText(platform::FontId, std::string_view) override { return {}; }
  void DrawText(platform::FontId, std::string_view, const platform::PixelRect&, platform::TextAlign,
                platform::Rgba) override {}
  void BeginFrame(platform::Rgba) override {}
  void DrawTexture(platform::TextureId, const platform::PixelRect&, const platform::PixelRect&, platform::Rgba,
                   float) override {}
  void FillRect(const platform::PixelRect&, platform::Rgba) override {}
  void SetClip(const platform::PixelRect*) override {}
  platform::TextureId CreateTarget(int, int) override { return 0; }
  void SetTarget(platform::TextureId) override {}
  void DestroyTexture(platform::TextureId) override {}
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  void Present() override {}
};

// unique_ptr calls the deleter only for a non-null pointer, so a font that failed to open becomes
// an empty handle that tests can compare with nullptr.
struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

// Finds the face index in the file beside the font: "X.ttc" is looked up as "X.meta.json". A
// missing file, text that does not parse to a JSON object, or an absent "face" gives 0. Parsing
// runs with exceptions off, so bad JSON yields a discarded value for which is_object is false.
int FaceOf(const std::filesystem::path& file) {
  std::filesystem::path meta = file;
  meta.replace_extension(".meta.json");
  std::ifstream in(meta);
  if (!in) return 0;
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  return json.is_object() ? json.value("face", 0) : 0;
}

// SDL_ttf starts once for the suite, while each test gets its own engine and its own open fallback
// fonts. The font handles are members, so they close with the fixture object, before
// TearDownTestSuite calls TTF_Quit. A font must not outlive that call.
class FontCoverage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }

  void SetUp() override {
    platform::SetLogEcho(false);
    auto renderer = std::make_unique<FallbackRecorder>();
    // The plain pointer has to be taken before the move, since ownership then passes to the engine
    // through its config. It may be used only while the engine lives.
    recorder = renderer.get();
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.renderer = std::move(renderer);
    engine = std::make_unique<engine::Engine>(std::move(config));
    // This call is what hands the fallback list to the recorder, so it must come after the engine
    // is built and before the loop that opens the files.
    ConfigureFallbackFonts(*engine);
    for (const auto& file : recorder->fallbacks) {
      // The renderer opens fallbacks at face 0.
      fallbacks.emplace_back(TTF_OpenFontIndex(file.c_str(), 24, 0));
      // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
      // with a null fallback.
      ASSERT_NE(fallbacks.back(), nullptr) << file << ": " << TTF_GetError();
    }
  }
  void TearDown() override { platform::SetLogEcho(true); }

  // Opens the font at the face its metadata names, since a collection holds several faces in one
  // file. The handle is empty both when the resource is not found and when SDL_ttf cannot open it,
  // so callers assert on it before use.
  FontHandle OpenLabelFont(const std::string& resource) {
    const std::filesystem::path file = engine->GetResources().Resolve(resource, {".ttf", ".otf", ".ttc", ""});
    if (file.empty()) return nullptr;
    return FontHandle(TTF_OpenFontIndex(file.c_str(), 24, FaceOf(file)));
  }

  // The characters of `text` that neither `font` nor a fallback draws.
  std::u32string Uncovered(TTF_Font* font, const std::string& text) const {
    std::u32string missing;
    // Works on whole code points rather than bytes, because one Hangul or Han character takes
    // three bytes in UTF-8.
    for (const char32_t c : platform::DecodeUtf8(text)) {
      // Control characters and the plain space need no glyph. Invisible characters above this
      // limit, such as U+200B in Thai texts, are still checked.
      if (c < 0x21) continue;
      bool covered = TTF_GlyphIsProvided32(font, c) != 0;
      for (const auto& fallback : fallbacks) covered = covered || TTF_GlyphIsProvided32(fallback.get(), c) != 0;
      // A missing character is added once for each time it occurs, in the order of the text.
      if (!covered) missing += c;
    }
    return missing;
  }

  // Owned by the engine below, not by the fixture.
  FallbackRecorder* recorder = nullptr;
  std::unique_ptr<engine::Engine> engine;
  std::vector<FontHandle> fallbacks;
};

TEST_F(FontCoverage, FallbacksCoverLatinHangulKanaHanAndThai) {
  // Must hold before the sample is checked: with a fallback absent, the coverage result would only
  // list characters without telling why.
  ASSERT_EQ(recorder->fallbacks.size(), 3u) << "every fallback font is in the asset folder";
  // The fonts keep the characters the game shows (Han of its own texts) and whole kana.
  const std::string sample = "Aa09ếệЖ한글かなカナ中文繁體简体語ภาษาไทย[]×%";
  FontHandle roboto = OpenLabelFont("Font/Roboto-Bold");
  ASSERT_NE(roboto, nullptr);
  EXPECT_EQ(Uncovered(roboto.get(), sample), U"");
}

TEST_F(FontCoverage, EveryTableIsDrawnWithoutMissingGlyphs) {
  // What callers put into texts: numbers, the game name, item names of the same table.
  const std::string callerText = "0123456789 [Glyphora] ABCXYZ abcxyz";
  // The manager is one shared instance, so each turn first loads the fonts of its index;
  // GetCurrentFont would otherwise still answer for the previous language.
  for (int index = 0; index < LocalizationManager::kLanguageCount; ++index) {
    const std::string code = LocalizationManager::LocalIndexToLocalCode(index);
    LocalizationManager& manager = LocalizationManager::GetSharedInstance();
    manager.LoadLocalFont(index);
    for (const bool bold : {true, false}) {
      const std::string fontName = manager.GetCurrentFont(bold);
      FontHandle font = OpenLabelFont(fontName);
      ASSERT_NE(font, nullptr) << code << ": font " << fontName << " is not in the asset folder";
      pugi::xml_document table;
      const std::filesystem::path file = std::filesystem::path(GLYPHORA_ASSET_DIR) / "LocalizationXML" / ("AOT_" + code + ".xml");
      // The table is read straight from its file and not through the manager, whose fallback to
      // English texts would hide a broken or absent table.
      ASSERT_TRUE(table.load_file(file.c_str())) << file;
      for (const pugi::xml_node& entry : table.select_node("text/AOT").node().children()) {
        const std::u32string missing = Uncovered(font.get(), entry.text().get());
        std::string shown;
        // Turned back into UTF-8 so that the failure message shows the characters themselves.
        for (const char32_t c : missing) platform::AppendUtf8(shown, c);
        EXPECT_TRUE(missing.empty()) << code << " " << entry.name() << " in " << fontName << " lacks \"" << shown << "\"";
      }
      // Checked apart from the table, because these characters arrive at run time and need not
      // occur in any entry.
      EXPECT_EQ(Uncovered(font.get(), callerText), U"") << code << " " << fontName;
    }
  }
}

TEST_F(FontCoverage, EachLanguageIsNamedInItsOwnScriptWithAFontOfItsOwnThatDrawsIt) {
  for (int index = 0; index < LocalizationManager::kLanguageCount; ++index) {
    const std::string name(LocalizationManager::LanguageOwnName(index));
    ASSERT_FALSE(name.empty()) << index;
    const std::string fontName = LocalizationManager::FontForLanguage(index, true);
    FontHandle font = OpenLabelFont(fontName);
    ASSERT_NE(font, nullptr) << fontName;
    // The name's own font draws it; no fallback is needed.
    for (const char32_t c : platform::DecodeUtf8(name)) {
      // Asks only the label font, unlike Uncovered, so a name that needs a fallback fails here.
      if (c != U' ') {
        EXPECT_NE(TTF_GlyphIsProvided32(font.get(), c), 0) << name << " in " << fontName;
      }
    }
  }
  EXPECT_EQ(LocalizationManager::LanguageOwnName(1), "한국어");
  EXPECT_EQ(LocalizationManager::LanguageOwnName(11), "ไทย");
  // Index 14 lies just past the last language, 13, and gives an empty name.
  EXPECT_EQ(LocalizationManager::LanguageOwnName(14), "");
}

TEST_F(FontCoverage, JapaneseAndChineseLabelsUseTheirOwnFacesOfTheCjkFonts) {
  // Faces of the CJK collections: 0 Japanese, 2 Simplified Chinese, 3 Traditional Chinese.
  const struct {
    int language;
    bool bold;
    int face;
  } cases[] = {{5, true, 0}, {5, false, 0}, {3, true, 2}, {3, false, 2}, {4, true, 3}, {4, false, 3}};
  for (const auto& c : cases) {
    const std::string fontName = LocalizationManager::FontForLanguage(c.language, c.bold);
    const std::filesystem::path file = engine->GetResources().Resolve(fontName, {".ttf", ".otf", ".ttc", ""});
    ASSERT_FALSE(file.empty()) << fontName;
    // A whole collection names the face; a font cut down at build time is that face alone.
    EXPECT_EQ(FaceOf(file), file.extension() == ".ttc" ? c.face : 0) << fontName;
    FontHandle font = OpenLabelFont(fontName);
    ASSERT_NE(font, nullptr) << fontName;
    const char* family = TTF_FontFaceFamilyName(font.get());
    // The family name proves which face was really opened. For single-face fonts the index is 0 in
    // each case, so only the name tells Japanese from Chinese.
    const std::string expected = c.face == 0 ? "JP" : c.face == 2 ? "SC" : "TC";
    EXPECT_NE(std::string(family != nullptr ? family : "").find(expected), std::string::npos) << fontName << ": " << family;
  }
}

}  // namespace
}  // namespace glyphora
