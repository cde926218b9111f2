/*
 * Runs short command scripts against a small live UI and checks the exit code and the text they
 * produce. The base fixture builds a canvas with a label that starts at "0" and a button whose
 * listener adds one to it, so a tap becomes visible by dumping the label. Each run gets a fresh
 * driver, but the drivers of one test write to the same stream. Two parameterised fixtures reuse
 * the scene, one for where a tap lands and one for scripts that must fail.
 */
#include <sstream>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/ScriptDriver.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollView.h"
#include "engine/components/Text.h"

namespace engine::test {
namespace {

class ScriptDriverTest : public EngineTest {
 protected:
  ScriptDriverTest() {
    SceneObject& canvas = engine->CreateObject("UI");
    canvas.AddComponent<Canvas>();
    SceneObject& label = engine->CreateObject("Label", &canvas);
    label.AddComponent<Text>().SetText("0");
    SceneObject& button = engine->CreateObject("Add", &canvas);
    button.AddComponent<Image>();
    // Capturing `label` by reference refers to the scene object itself, so the listener stays
    // valid after this constructor returns, for as long as that object lives.
    button.AddComponent<Button>().AddListener([&label] {
      Text* text = label.GetComponent<Text>();
      // std::stoi throws on text that is not a number, so the label needs its starting "0" before
      // the first press.
      text->SetText(std::to_string(std::stoi(text->GetText()) + 1));
    });
  }
  // Returns the driver's exit code: 0 for a script that ran through, 1 for one that failed. Output
  // adds up in `out`, so parsing the whole stream works only when the script printed a single JSON
  // value.
  int Run(const std::string& script) {
    std::istringstream in(script);
    ScriptDriver driver(*engine, {}, out);
    return driver.Run(in, "test.script");
  }
  std::ostringstream out;
};

TEST_F(ScriptDriverTest, TapChangesALabelAndDumpShowsIt) {
  // The comment and the blank line must be skipped without output or error. Two taps take the
  // label from 0 to 2.
  EXPECT_EQ(Run("# comment\n\ntap UI/Add\ntap UI/Add\ndump UI/Label\n"), 0);
  const nlohmann::json dump = nlohmann::json::parse(out.str());
  EXPECT_EQ(dump["text"], "2");
  EXPECT_EQ(dump["name"], "Label");
  EXPECT_EQ(dump["active"], true);
}

TEST_F(ScriptDriverTest, PrefsAreShownWithTheirType) {
  engine->Preferences().SetInt("BestScore", 1200);
  engine->Preferences().SetString("UndoData", "1,2");
  EXPECT_EQ(Run("prefs BestScore\nprefs UndoData\nprefs Missing\n"), 0);
  // The quotes tell a stored string from a number, and a missing key prints null without failing
  // the script.
  EXPECT_EQ(out.str(), "1200\n\"1,2\"\nnull\n");
}

TEST_F(ScriptDriverTest, LogLinesThatAreNotUtf8AreShownWithReplacements) {
  // The bytes ff and fe cannot occur in UTF-8, which JSON text must be. The space after \xfe also
  // ends the escape, since a letter e there would be read as another hex digit.
  platform::LogWarning("bad bytes: \xff\xfe end");
  EXPECT_EQ(Run("log\n"), 0);
  const nlohmann::json lines = nlohmann::json::parse(out.str());
  ASSERT_TRUE(lines.is_array());
  // Only the last entry is checked, as the log may hold earlier lines. Finding " end" proves the
  // text after the bad bytes survived.
  EXPECT_NE(lines.back().get<std::string>().find(" end"), std::string::npos);
}

// A tap goes where a player's press would: a button under a layer drawn above it, or wholly off
// the screen, does not act; one partly off the screen is pressed on the part that shows.
struct TapCase {
  // Becomes the suffix of the googletest name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool dim;            // a full-screen layer of a later canvas lies over the button
  Vec2 layout;         // the button's layout position (100 x 100 canvas units)
  // The number the label must show after one tap: 1 if the press landed, 0 if not.
  int presses;
  bool inScrollView = false;  // the button lies in a 300 x 300 scroll view at the centre
};

class ScriptDriverTaps : public ScriptDriverTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ScriptDriverTaps, FollowThePointersHitRule) {
  const TapCase& c = GetParam();
  SceneObject& button = *engine->Find("UI/Add");
  button.SetHasRect(true);
  button.SetLayoutPosition(c.layout);
  if (c.inScrollView) {
    SceneObject& view = engine->CreateObject("View", engine->Find("UI"));
    view.SetHasRect(true);
    view.Rect().size = {300, 300};
    view.AddComponent<ScrollView>();
    button.SetParent(&view);
  }
  if (c.dim) {
    SceneObject& over = engine->CreateObject("Over");
    over.AddComponent<Canvas>().SetOrder(10);
    SceneObject& dim = engine->CreateObject("Dim", &over);
    dim.SetHasRect(true);
    dim.Rect().size = {750, 1334};
    dim.AddComponent<Image>();
  }
  // Moving the button into the scroll view changes its path, so the script is built from the
  // current one. The exit code is 0 in the blocked cases too: a tap that presses nothing is not a
  // script error.
  EXPECT_EQ(Run("tap " + button.Path() + "\ndump UI/Label\n"), 0);
  EXPECT_EQ(nlohmann::json::parse(out.str())["text"], std::to_string(c.presses)) << c.name;
}

// The edge cases follow from the sizes. At y = 667, half of 1334, the button's centre sits on the
// screen edge and 50 of its 100 units show. The scroll view spans -150 to 150, so a button at 180
// covers 130 to 230 and shows 20 units, while one at 400 starts at 350 and shows none.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptDriverTaps,
                         ::testing::Values(TapCase{"Shown", false, {0, 0}, 1}, TapCase{"UnderADim", true, {0, 0}, 0},
                                           TapCase{"OffTheScreen", false, {0, 5000}, 0},
                                           TapCase{"BesideTheColumn", false, {1200, 0}, 0},
                                           TapCase{"HalfShown", false, {0, 667}, 1},
                                           TapCase{"PartlyInItsScrollView", false, {0, 180}, 1, true},
                                           TapCase{"ScrolledOutOfView", false, {0, 400}, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadLine {
  const char* script;
  // Counted from 1, with valid lines before the bad one included.
  int line;
  const char* error;
};

class ScriptDriverErrors : public ScriptDriverTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ScriptDriverErrors, ReportTheLineAndFail) {
  const BadLine& bad = GetParam();
  EXPECT_EQ(Run(bad.script), 1);
  // The report is the last object written, after the output of earlier commands. Searching for the
  // last brace works only while the report holds no nested object and no opening brace in its
  // text.
  const nlohmann::json report = nlohmann::json::parse(out.str().substr(out.str().rfind('{')));
  EXPECT_EQ(report["line"], bad.line);
  EXPECT_NE(report["error"].get<std::string>().find(bad.error), std::string::npos) << report.dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptDriverErrors,
                         ::testing::Values(BadLine{"frames 1\njump\n", 2, "unknown command"},
                                           BadLine{"tap UI/Nope\n", 1, "no object"},
                                           BadLine{"tap UI/Label\n", 1, "not a button"},
                                           BadLine{"key Sideways\n", 1, "unknown key"},
                                           BadLine{"wait soon\n", 1, "not a number"},
                                           BadLine{"dump\n", 1, "takes 1 argument"},
                                           BadLine{"dump UI/Ghost\n", 1, "no object"},
                                           BadLine{"opener maybe\n", 1, "expected ok or fail"}));

}  // namespace
}  // namespace engine::test
