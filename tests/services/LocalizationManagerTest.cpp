/*
 * Drives the shared LocalizationManager through an engine built for a given device language and
 * asset folder, then checks the stored index, fonts, texts, number format and log. A test first
 * calls Start, then LoadScript or LoadStartupScript, and only then reads results. Manager, log and
 * number locale are shared by the whole process, so the fixture cleans up around each test.
 * Language tests read the game's real tables, while fault tests write small ones into a temporary
 * folder. The label tests follow a text on into Text components, set either by the manager or by a
 * TextLocalizationController when the scene starts.
 */
#include "services/LocalizationManager.h"

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "engine/components/Text.h"
#include "services/KorveltaUtility.h"
#include "services/TextLocalizationController.h"

namespace glyphora {
namespace {

using test::CountLogLines;
using test::MakeEngine;
using test::Table;
using test::TempAssets;

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLogEcho(false);
    // Tests search the log and count its lines, so lines left by an earlier test could make a
    // check pass or fail wrongly.
    platform::ClearLog();
  }
  void TearDown() override {
    // Released while the echo is still off, so whatever the engine logs on its way down stays out
    // of the test output.
    engine.reset();
    // Loading a language also changes the number format for the whole process, which would alter
    // later tests that expect English grouping.
    KorveltaUtility::SetLocale("en");
    platform::SetLogEcho(true);
  }

  // May be called again within a test, as the loops below do. The new engine is built before the
  // assignment destroys the old one, so both exist for a moment.
  void Start(const std::string& deviceLanguage, const std::filesystem::path& assets = GLYPHORA_ASSET_DIR) {
    engine = MakeEngine(assets, deviceLanguage);
  }
  LocalizationManager& Manager() { return LocalizationManager::GetSharedInstance(); }
  // The default of -99 is an index no test uses, so a value that was never stored cannot pass for
  // a stored one. It also differs from the -1 the manager reports when nothing is stored.
  int StoredIndex() const { return engine->Preferences().GetInt(LocalizationManager::kIndexKey, -99); }

  std::unique_ptr<engine::Engine> engine;
};

// --- first launch: device language → index, stored index, table and fonts ------------------

struct FirstLaunchCase {
  const char* deviceLanguage;
  int index;
  const char* code;
  const char* boldFont;
  const char* lightFont;
  const char* englishName;  // "Language_Eng" in that table, which tells the tables apart
};

class FirstLaunch : public LocalizationTest, public ::testing::WithParamInterface<FirstLaunchCase> {};

TEST_P(FirstLaunch, MapsTheDeviceLanguageAndLoadsItsTable) {
  const FirstLaunchCase& c = GetParam();
  Start(c.deviceLanguage);
  // Shows that the index checked below comes from the device language and not from a preference
  // left behind.
  ASSERT_EQ(Manager().GetLocalIndex(), -1) << "nothing stored yet";

  Manager().LoadStartupScript();

  EXPECT_EQ(StoredIndex(), c.index);
  EXPECT_EQ(Manager().GetLocalIndex(), c.index);
  EXPECT_EQ(LocalizationManager::LocalIndexToLocalCode(c.index), c.code);
  EXPECT_EQ(Manager().GetCurrentFont(true), c.boldFont);
  EXPECT_EQ(Manager().GetCurrentFont(false), c.lightFont);
  EXPECT_EQ(Manager().GetLocalizedString("Language_Eng"), c.englishName);
  // The real tables are far larger than a handful of entries, so a load that stopped early fails
  // here.
  EXPECT_GT(Manager().GetLocalizedTextCount(), 50);
  // A fallback to the English table would be logged, so the absence of log lines shows that the
  // language's own table was used.
  EXPECT_EQ(CountLogLines("LocalizationManager"), 0) << "the table of \"" << c.code << "\" loaded cleanly";
}

// Chinese needs a region or script to be told apart: zh-CN and zh-Hans-SG give Simplified, zh-TW
// and zh-Hant give Traditional, and plain zh falls to English like the unsupported sv-SE and the
// empty text. Case and "_" do not matter, as "RU" and "ja_JP" show. The Thai name holds an
// invisible zero-width space, hence the escape.
INSTANTIATE_TEST_SUITE_P(
    Languages, FirstLaunch,
    ::testing::Values(
        FirstLaunchCase{"tr-TR", 12, "trk", "Font/Roboto-Bold", "Font/Roboto-Light", "İngilizce"},
        FirstLaunchCase{"vi", 13, "Vtm", "Font/Roboto-Bold", "Font/Roboto-Light", "Tiếng Anh"},
        FirstLaunchCase{"de-DE", 6, "deut", "Font/Roboto-Bold", "Font/Roboto-Light", "Englisch"},
        FirstLaunchCase{"pt-BR", 10, "prt", "Font/Roboto-Bold", "Font/Roboto-Light", "Inglês"},
        FirstLaunchCase{"ja_JP", 5, "jpn", "Font/NotoSansJP-Bold", "Font/NotoSansJP-Regular", "英語"},
        FirstLaunchCase{"ko-KR", 1, "kor", "Font/NanumSquareEB", "Font/NanumSquareB", "영어"},
        FirstLaunchCase{"th", 11, "thai", "Font/NotoSansThai-Bold", "Font/NotoSansThai-Regular", "ภาษา\u200Bอังกฤษ"},
        FirstLaunchCase{"zh-CN", 3, "chi_sim", "Font/NotoSansSC-Bold", "Arial.ttf", "英语"},
        FirstLaunchCase{"zh-Hans-SG", 3, "chi_sim", "Font/NotoSansSC-Bold", "Arial.ttf", "英语"},
        FirstLaunchCase{"zh-TW", 4, "chi_tra", "Font/NotoSansTC-Bold", "Font/NotoSansTC-Regular", "英文"},
        FirstLaunchCase{"zh-Hant", 4, "chi_tra", "Font/NotoSansTC-Bold", "Font/NotoSansTC-Regular", "英文"},
        FirstLaunchCase{"zh", 0, "eng", "Font/Roboto-Bold", "Font/Roboto-Light", "English"},
        FirstLaunchCase{"sv-SE", 0, "eng", "Font/Roboto-Bold", "Font/Roboto-Light", "English"},
        FirstLaunchCase{"", 0, "eng", "Font/Roboto-Bold", "Font/Roboto-Light", "English"},
        FirstLaunchCase{"RU", 8, "rus", "Font/Roboto-Bold", "Font/Roboto-Light", "Английский"}));

TEST_F(LocalizationTest, StoredLanguageWinsOverTheDeviceLanguage) {
  Start("de-DE");
  // Must be stored before the startup script runs, as that is when the choice between stored and
  // device language is made. Index 2 is French, so "Anglais" cannot come from the German device.
  engine->Preferences().SetInt(LocalizationManager::kIndexKey, 2);
  Manager().LoadStartupScript();
  EXPECT_EQ(Manager().GetLocalIndex(), 2);
  EXPECT_EQ(Manager().GetLocalizedString("Language_Eng"), "Anglais");
}

TEST_F(LocalizationTest, IndexOutsideTheTableLoadsEnglishWithTheBuiltinFont) {
  // 14 is the first index past the last language; -5 covers the negative side. The index is stored
  // as given, not clamped, while code, fonts and texts fall back.
  for (const int index : {20, 14, -5}) {
    // With a Korean device, English texts can only come from the bad index and not from the device
    // language.
    Start("ko");
    Manager().LoadScript(index);
    EXPECT_EQ(StoredIndex(), index);
    EXPECT_EQ(Manager().GetLocalIndex(), index);
    EXPECT_EQ(LocalizationManager::LocalIndexToLocalCode(index), "eng");
    EXPECT_EQ(Manager().GetCurrentFont(true), "Arial.ttf");
    EXPECT_EQ(Manager().GetCurrentFont(false), "Arial.ttf");
    EXPECT_EQ(Manager().GetLocalizedString("Language_Eng"), "English");
  }
}

TEST_F(LocalizationTest, SwitchingLanguagesReplacesTheTable) {
  Start("en");
  Manager().LoadScript(1);
  // Both tables define "Language_Eng", so an entry kept from the Korean one would show up here as
  // "영어".
  Manager().LoadScript(6);
  EXPECT_EQ(Manager().GetLocalizedString("Language_Eng"), "Englisch");
  EXPECT_EQ(Manager().GetCurrentFont(true), "Font/Roboto-Bold");
}

TEST_F(LocalizationTest, NumbersTakeTheFormatOfTheChosenLanguageWithTheDeviceRegionWithinIt) {
  // The device region counts only when the device speaks the chosen language. A de-CH device with
  // German (6) groups with U+2019, but the same device with language 9 ignores the Swiss region.
  // Likewise pt-PT with Portuguese (10) gives no-break spaces, while an "en" device with
  // Portuguese gives the dots of the language's default.
  const struct {
    const char* deviceLanguage;
    int language;
    const char* grouped;  // 1234567
  } cases[] = {
      {"en-US", 6, "1.234.567"},  // German chosen on an English device
      {"de-DE", 0, "1,234,567"},  // English chosen on a German device
      {"sv-SE", 0, "1,234,567"},  // English taken for a language the game lacks
      {"de-CH", 6, "1\u2019234\u2019567"},
      {"de-CH", 9, "1.234.567"},
      {"fr-FR", 8, "1\u00A0234\u00A0567"},
      {"ja-JP", 2, "1\u202F234\u202F567"},
      {"pt-PT", 10, "1\u00A0234\u00A0567"},
      {"en", 10, "1.234.567"},
      {"ru", 20, "1,234,567"},  // an index outside the table: English, as its texts
  };
  for (const auto& c : cases) {
    Start(c.deviceLanguage);
    Manager().LoadScript(c.language);
    EXPECT_EQ(KorveltaUtility::GetDecimalMarkNumber(1234567), c.grouped) << c.deviceLanguage << ", language " << c.language;
  }
}

// --- bad tables ------------------------------------------------------------------------------

struct BadTableCase {
  const char* name;
  const char* content;  // null: no file at all
  const char* reason;   // fragment of the log line that names the fault
};

class BadTable : public LocalizationTest, public ::testing::WithParamInterface<BadTableCase> {};

// Only the texts fall back. The index and the font stay Korean, so the player's choice survives a
// broken table. Two log lines are expected: one names the fault, the other says which table stands
// in.
TEST_P(BadTable, FallsBackToTheEnglishTable) {
  TempAssets assets;
  assets.Write("LocalizationXML/AOT_eng.xml", Table("    <Greeting>Hello</Greeting>\n"));
  // A null content leaves the file out altogether, which is a different fault from the empty file
  // written for "".
  if (GetParam().content != nullptr) assets.Write("LocalizationXML/AOT_kor.xml", GetParam().content);
  Start("ko", assets.Path());

  Manager().LoadScript(1);

  EXPECT_EQ(Manager().GetLocalizedString("Greeting"), "Hello");
  EXPECT_EQ(Manager().GetLocalIndex(), 1) << "the chosen language stays chosen";
  EXPECT_EQ(Manager().GetCurrentFont(true), "Font/NanumSquareEB");
  EXPECT_TRUE(platform::LogContains(GetParam().reason)) << GetParam().name;
  EXPECT_TRUE(platform::LogContains("the English table is used instead of \"kor\""));
}

// The wrong-root case is well-formed XML and so gets a message of its own, while an empty file
// counts as not XML, because it has no document element.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadTable,
    ::testing::Values(BadTableCase{"missing", nullptr, "\"LocalizationXML/AOT_kor\" is missing"},
                      BadTableCase{"not XML", "<text><AOT><A>unclosed</AOT>", "\"LocalizationXML/AOT_kor\" is not XML"},
                      BadTableCase{"plain text", "just some words", "\"LocalizationXML/AOT_kor\" is not XML"},
                      BadTableCase{"wrong root", "<AOT><Greeting>x</Greeting></AOT>", "has no \"text/AOT\" element"},
                      BadTableCase{"empty file", "", "is not XML"}),
    [](const auto& info) {
      // GoogleTest allows no blanks in parameter names, so "not XML" becomes "not_XML".
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// English is itself the fallback, so nothing is left to load in its place. Lookups then give an
// empty text and the count is 0.
TEST_F(LocalizationTest, BrokenEnglishTableLeavesAnEmptyTableAndSaysSo) {
  TempAssets assets;
  assets.Write("LocalizationXML/AOT_eng.xml", "<text>");
  Start("en", assets.Path());
  Manager().LoadScript(0);
  EXPECT_EQ(Manager().GetLocalizedTextCount(), 0);
  EXPECT_EQ(Manager().GetLocalizedString("Greeting"), "");
  EXPECT_TRUE(platform::LogContains("\"LocalizationXML/AOT_eng\" is not XML"));
}

TEST_F(LocalizationTest, IdMissingInOneLanguageComesFromEnglishAndIsLoggedOnce) {
  TempAssets assets;
  assets.Write("LocalizationXML/AOT_eng.xml", Table("    <A>Apple</A>\n    <B>Banana</B>\n"));
  assets.Write("LocalizationXML/AOT_kor.xml", Table("    <A>사과</A>\n"));
  Start("ko", assets.Path());
  Manager().LoadScript(1);

  EXPECT_EQ(Manager().GetLocalizedString("A"), "사과");
  EXPECT_EQ(Manager().GetLocalizedString("B"), "Banana");
  // Asked a second time on purpose: the text must come from English again, but the count below
  // must stay at one line.
  EXPECT_EQ(Manager().GetLocalizedString("B"), "Banana");
  EXPECT_EQ(CountLogLines("\"B\" is missing in \"kor\""), 1);

  // An id that is in neither table gets a different message from one that only the chosen language
  // lacks.
  Manager().GetLocalizedString("Nowhere");
  EXPECT_TRUE(platform::LogContains("ID does not exist. : Nowhere"));
}

TEST_F(LocalizationTest, DuplicateIdKeepsTheFirstEntryAndEveryLaterOne) {
  TempAssets assets;
  assets.Write("LocalizationXML/AOT_eng.xml",
               Table("    <A>first</A>\n    <A>second</A>\n    <C>later</C>\n"));
  Start("en", assets.Path());
  Manager().LoadScript(0);

  EXPECT_EQ(Manager().GetLocalizedString("A"), "first");
  EXPECT_EQ(Manager().GetLocalizedString("C"), "later");
  // Two entries, A and C: the second A is dropped, but loading goes on behind it.
  EXPECT_EQ(Manager().GetLocalizedTextCount(), 2);
  EXPECT_TRUE(platform::LogContains("defines \"A\" twice; the first is kept"));
}

// Inner elements lose their tags but keep their words, and entities are decoded, so "&amp;"
// becomes "&".
TEST_F(LocalizationTest, EntryTextIsTheInnerTextWithMarkupRemoved) {
  TempAssets assets;
  assets.Write("LocalizationXML/AOT_eng.xml",
               Table("    <Rich>Hello <b>bold</b> world</Rich>\n    <Escaped>Fish &amp; Chips</Escaped>\n"
                     "    <Empty></Empty>\n    stray words\n"));
  Start("en", assets.Path());
  Manager().LoadScript(0);

  EXPECT_EQ(Manager().GetLocalizedString("Rich"), "Hello bold world");
  EXPECT_EQ(Manager().GetLocalizedString("Escaped"), "Fish & Chips");
  // The three are Rich, Escaped and Empty; an element without text still counts as an entry.
  EXPECT_EQ(Manager().GetLocalizedTextCount(), 3) << "stray text is no entry";
  EXPECT_TRUE(platform::LogContains("holds something other than an entry"));
}

// --- labels ----------------------------------------------------------------------------------

class LabelTest : public LocalizationTest {
 protected:
  void SetUp() override {
    // The base part runs first, so that the log is cleared before this fixture starts its engine.
    LocalizationTest::SetUp();
    // "Next" exists only in English and "Hello" in both tables. No language is loaded here; each
    // test picks its own with LoadScript.
    assets.Write("LocalizationXML/AOT_eng.xml", Table("    <Hello>Hello</Hello>\n    <Next>You got * ×@, * more!</Next>\n"));
    assets.Write("LocalizationXML/AOT_jpn.xml", Table("    <Hello>こんにちは</Hello>\n"));
    Start("ja", assets.Path());
  }

  // A label with a controller configured as a layout file would.
  engine::Text& Label(const std::string& name, const nlohmann::json& fields) {
    engine::SceneObject& object = engine->CreateObject(name);
    engine::Text& text = object.AddComponent<engine::Text>();
    // Known text and font are set first, so a test can tell a label that was filled from one that
    // was left alone.
    text.SetText("layout text");
    text.SetFont("Font/Roboto-Bold");
    // Tests that pass empty fields give the controller no id and fill the label through the
    // manager instead.
    object.AddComponent<TextLocalizationController>().Configure(fields);
    return text;
  }

  // A member rather than a local, so the folder remains until TearDown has released the engine
  // that uses it.
  TempAssets assets;
};

// The flag picks the weight of the current language's font: true gives the bold face, false the
// regular one.
TEST_F(LabelTest, SetLabelLocalizationTakesTheTranslationAndTheLanguageFont) {
  Manager().LoadScript(5);
  engine::Text& bold = Label("Bold", {});
  engine::Text& light = Label("Light", {});
  Manager().SetLabelLocalization("Hello", true, &bold);
  Manager().SetLabelLocalization("Hello", false, &light);
  EXPECT_EQ(bold.GetText(), "こんにちは");
  EXPECT_EQ(bold.Font(), "Font/NotoSansJP-Bold");
  EXPECT_EQ(light.Font(), "Font/NotoSansJP-Regular");
}

// The text and the font change together or not at all. The log line ends with the object's name,
// which tells a maintainer which label holds the bad id.
TEST_F(LabelTest, MissingIdLeavesTheLabelAsItWasAndNamesIt) {
  Manager().LoadScript(5);
  engine::Text& label = Label("ScoreCaption", {});
  Manager().SetLabelLocalization("Nope", true, &label);
  EXPECT_EQ(label.GetText(), "layout text");
  EXPECT_EQ(label.Font(), "Font/Roboto-Bold");
  EXPECT_TRUE(platform::LogContains("ID does not exist : Nope ScoreCaption"));
}

TEST_F(LabelTest, ReplaceChangesEveryOccurrence) {
  Manager().LoadScript(0);
  engine::Text& label = Label("Notice", {});
  // Both "*" are replaced, while "@" stays in the text as a placeholder of its own.
  Manager().SetLabelLocalizationWithReplace("Next", false, &label, "*", "Wand");
  EXPECT_EQ(label.GetText(), "You got Wand ×@, Wand more!");
  EXPECT_EQ(label.Font(), "Font/Roboto-Light");
}

TEST_F(LabelTest, ControllerFillsItsLabelWhenTheSceneStarts) {
  Manager().LoadScript(5);
  engine::Text& label = Label("Title", {{"localizationId", "Hello"}, {"isBold", true}});
  // Configuring only stores the id. The label is filled when the controller starts, during the
  // first frame.
  EXPECT_EQ(label.GetText(), "layout text");
  engine->RunFrames(1, test::kFrame);
  EXPECT_EQ(label.GetText(), "こんにちは");
  EXPECT_EQ(label.Font(), "Font/NotoSansJP-Bold");
}

TEST_F(LabelTest, ControllerFilledBeforeTheStartKeepsThatText) {
  Manager().LoadScript(0);
  engine::Text& label = Label("Notice", {{"localizationId", "Hello"}});
  // Fills the label before its controller has started. The start must then leave it alone, or
  // "Hello" from the layout would overwrite the finished text. The id moves to "Next" along with
  // it.
  label.Owner().GetComponent<TextLocalizationController>()->SetLocalizationStringWithReplace("Next", "@", "3");
  engine->RunFrames(2, test::kFrame);
  EXPECT_EQ(label.GetText(), "You got * ×3, * more!");
  EXPECT_EQ(label.Owner().GetComponent<TextLocalizationController>()->LocalizationId(), "Next");
}

// The same rule as for a direct call to the manager, here reached through the controller's start.
TEST_F(LabelTest, ControllerWithAMissingIdKeepsTheLayoutText) {
  Manager().LoadScript(0);
  engine::Text& label = Label("Caption", {{"localizationId", "Missing_Id"}});
  engine->RunFrames(1, test::kFrame);
  EXPECT_EQ(label.GetText(), "layout text");
  EXPECT_TRUE(platform::LogContains("ID does not exist : Missing_Id Caption"));
}

TEST_F(LabelTest, CopyOfAFilledLabelKeepsItsOwnText) {
  Manager().LoadScript(0);
  engine::Text& label = Label("Entry", {{"localizationId", "Hello"}});
  label.Owner().GetComponent<TextLocalizationController>()->SetLocalizationStringWithReplace("Next", "*", "7");
  // Cloned after filling but before the first frame, so the copy's controller still has its start
  // ahead. If it filled the label again from its id, the raw "*" would come back in place of the
  // 7.
  engine::SceneObject& copy = engine->Clone(label.Owner(), nullptr);
  engine->RunFrames(1, test::kFrame);
  auto* copiedController = copy.GetComponent<TextLocalizationController>();
  EXPECT_EQ(copy.GetComponent<engine::Text>()->GetText(), "You got 7 ×@, 7 more!");
  // A label pointer carried over unchanged would make the copy's controller write into the
  // original's text.
  EXPECT_EQ(copiedController->Label(), copy.GetComponent<engine::Text>()) << "bound to the copy's own label";
}

}  // namespace
}  // namespace glyphora
