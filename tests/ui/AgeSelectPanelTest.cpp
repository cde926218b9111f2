// The regular and special age panels over a stand-in session: opening and closing, the markers,
// the change-age question and its answers, the back key, the new-age flag and the size of the age names.
#include <string>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>

#include "AgeSelectFixture.h"
#include "engine/components/Text.h"
#include "ui/ages/AgeSelectPopupUIController.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/ages/SpecialAgePopupUIController.h"

namespace glyphora::test {
namespace {

constexpr const char* kRegular = "AgeSelectCanvas/AgeSelectPopup";
constexpr const char* kSpecial = "SpecialAgeCanvas/SpecialAgePopup";
constexpr const char* kYes = "PopupCanvas/PopupUI/BackgroundImage/YesButton";
constexpr const char* kNo = "PopupCanvas/PopupUI/BackgroundImage/NoButton";

std::string In(const char* panel, const std::string& child) { return std::string(panel) + "/" + child; }

class AgeSelectPanelTest : public AgePanelTest {
 protected:
  AgeSelectPopupUIController& Regular() { return *AgeSelectPopupUIController::GetSharedInstance(); }
  SpecialAgePopupUIController& Special() { return *SpecialAgePopupUIController::GetSharedInstance(); }
};

TEST_F(AgeSelectPanelTest, PanelsStartHiddenAndTheRouterOpensThem) {
  Open();
  ASSERT_NE(AgeSelectPopupUIController::GetSharedInstance(), nullptr);
  ASSERT_NE(SpecialAgePopupUIController::GetSharedInstance(), nullptr);
  EXPECT_FALSE(IsShown(kRegular));
  EXPECT_FALSE(IsShown(kSpecial));
  // Pictures are not loaded without a renderer; every part the panels look up is there.
  for (const std::string& line : platform::LogLines()) EXPECT_EQ(line.find("Controller: missing"), std::string::npos) << line;

  EXPECT_TRUE(HudPanelRouter::Get().OpenAgeSelect());
  EXPECT_TRUE(IsShown(kRegular));
  EXPECT_TRUE(Regular().GetAgePopupOnOff());
  // The special tab while the regular panel is open: only one panel at a time.
  EXPECT_TRUE(HudPanelRouter::Get().OpenSpecialAgeSelect());
  EXPECT_TRUE(IsShown(kSpecial));
  EXPECT_FALSE(IsShown(kRegular));
  EXPECT_FALSE(Regular().GetAgePopupOnOff());
}

TEST_F(AgeSelectPanelTest, SecondTabPressAndBackKeyClose) {
  Open();
  Regular().SetOnOffAgeSelectUI(true);
  Regular().SetOnOffAgeSelectUI(true);
  EXPECT_FALSE(Regular().GetAgePopupOnOff());
  engine->RunSeconds(0.4f, kPanelFrame);
  EXPECT_FALSE(IsShown(kRegular));

  Regular().SetOnOffAgeSelectUI(true);
  BackKey();
  EXPECT_FALSE(Regular().GetAgePopupOnOff());
  engine->RunSeconds(0.4f, kPanelFrame);
  EXPECT_FALSE(IsShown(kRegular));

  // The special panel's flag stays up until the panel has gone, 0.3 s after the close.
  Special().SetOnOffSpecialAgeSelectUI(true);
  BackKey();
  EXPECT_TRUE(Special().GetSpecialAgePopupOnOff());
  engine->RunSeconds(0.4f, kPanelFrame);
  EXPECT_FALSE(Special().GetSpecialAgePopupOnOff());
  EXPECT_FALSE(IsShown(kSpecial));
  EXPECT_TRUE(AndroidBackButtonManager::GetSharedInstance().BackButtonEvents().empty());
}

TEST_F(AgeSelectPanelTest, SelectionMarkerFollowsThePlayedAge) {
  struct Case {
    int age;
    bool regularShown;
    float regularY;
    bool specialShown;
    float specialY;
  };
  const Case cases[] = {{0, true, 514, false, 0}, {3, true, 58, false, 0}, {5, true, -246, false, 0},
                        {6, false, 0, true, 454}, {7, false, 0, true, 302}};
  for (const Case& c : cases) {
    Open({.age = c.age});
    Regular().SetVisiblePopUp(true);
    engine::SceneObject& regularMarker = Object(In(kRegular, "SelectedImage"));
    EXPECT_EQ(regularMarker.IsActiveInHierarchy(), c.regularShown) << "age " << c.age;
    if (c.regularShown) {
      EXPECT_FLOAT_EQ(regularMarker.LayoutPosition().x, -150) << "age " << c.age;
      EXPECT_FLOAT_EQ(regularMarker.LayoutPosition().y, c.regularY) << "age " << c.age;
    }
    Special().SetVisiblePopUp(true);
    engine::SceneObject& specialMarker = Object(In(kSpecial, "SelectedImage"));
    EXPECT_EQ(specialMarker.IsActiveInHierarchy(), c.specialShown) << "age " << c.age;
    if (c.specialShown) {
      EXPECT_FLOAT_EQ(specialMarker.LayoutPosition().x, -145) << "age " << c.age;
      EXPECT_FLOAT_EQ(specialMarker.LayoutPosition().y, c.specialY) << "age " << c.age;
    }
  }
}

TEST_F(AgeSelectPanelTest, YesStartsTheChosenAgeWithScoreZero) {
  struct Case {
    bool special;
    std::string button;
    int age;
  };
  const Case cases[] = {{false, "AgeButton5", 5}, {false, "AgeButton0", 0}, {true, "SpecialAgeButton0", 6},
                        {true, "SpecialAgeButton1", 7}};
  for (const Case& c : cases) {
    // Age 0 is played, so the Stone case also shows that the age being played is asked again.
    Open();
    session->newBuildingCount = 4;
    if (c.special) {
      Special().SetOnOffSpecialAgeSelectUI(true);
    } else {
      Regular().SetOnOffAgeSelectUI(true);
    }
    const char* panel = c.special ? kSpecial : kRegular;
    ASSERT_TRUE(Press(In(panel, c.button))) << c.button;
    // The counter is cleared on the press, before any answer.
    EXPECT_EQ(session->newBuildingCount, 0) << c.button;
    EXPECT_TRUE(session->startedAges.empty());
    ASSERT_TRUE(IsShown(kYes));
    ASSERT_TRUE(Press(kYes));
    EXPECT_EQ(session->startedAges, std::vector<int>{c.age}) << c.button;
    EXPECT_EQ(session->score, 0) << c.button;
    engine->RunSeconds(0.4f, kPanelFrame);
    EXPECT_FALSE(IsShown(panel)) << c.button;
  }
}

TEST_F(AgeSelectPanelTest, NoLeavesTheAgeAndKeepsThePanel) {
  Open({.age = 2});
  Regular().SetOnOffAgeSelectUI(true);
  ASSERT_TRUE(Press(In(kRegular, "AgeButton4")));
  ASSERT_TRUE(Press(kNo));
  EXPECT_TRUE(session->startedAges.empty());
  EXPECT_EQ(session->score, -1);
  EXPECT_EQ(data->_playerStat._selectedAgeIndex, 2);
  EXPECT_TRUE(Regular().GetAgePopupOnOff());
}

TEST_F(AgeSelectPanelTest, ChinaNewMarkerShowsUntilAPanelHasBeenOpened) {
  Open();
  const std::string update = In(kSpecial, "SpecialAgeButton1/UpdateImage");
  Special().SetVisiblePopUp(true);
  EXPECT_TRUE(IsShown(update)) << "a first run shows the marker";
  EXPECT_TRUE(IsShown(In(kSpecial, "SpecialAgeButton0/UnlockedImage/Text")));
  Special().SetVisiblePopUp(false);

  Regular().SetOnOffAgeSelectUI(true);
  EXPECT_EQ(engine->Preferences().GetInt("IsUpdateAge_China", 1), 0);
  // Shown once, it stays for the life of the scene.
  Special().SetOnOffSpecialAgeSelectUI(true);
  EXPECT_TRUE(IsShown(update));

  // The next scene load no longer shows it.
  for (const char* canvas : {"AgeSelectCanvas", "SpecialAgeCanvas", "BuildingInfoCanvas", "PopupCanvas"}) {
    engine->DestroyImmediate(Object(canvas));
  }
  BuildPanels();
  Special().SetVisiblePopUp(true);
  EXPECT_FALSE(IsShown(update));
}

// The age names share one size on each panel, so one long word shrinks them all: the names are
// drawn at no less than three quarters of the layout's size.
TEST_F(AgeSelectPanelTest, AgeNamesStayReadableInEachLanguage) {
  for (int language = 0; language < LocalizationManager::kLanguageCount; ++language) {
    const std::string code = LocalizationManager::LocalIndexToLocalCode(language);
    SCOPED_TRACE(code);
    Open({.draw = true, .language = language});
    for (const auto& [panel, button, count] : {std::tuple{kRegular, "AgeButton", 6}, std::tuple{kSpecial, "SpecialAgeButton", 2}}) {
      Regular().SetVisiblePopUp(std::string_view(panel) == kRegular);
      Special().SetVisiblePopUp(std::string_view(panel) == kSpecial);
      engine->RunFrames(1, kPanelFrame);
      for (int i = 0; i < count; ++i) {
        const auto* name = Object(In(panel, button + std::to_string(i) + "/Text")).GetComponent<engine::Text>();
        ASSERT_NE(name, nullptr);
        EXPECT_GE(static_cast<float>(name->CachedLayout().pixels) * 4, name->Size() * 3) << name->GetText();
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::test
