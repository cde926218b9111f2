// The building collection, its reward panel and the item-received notice over a stand-in
// session: the entries of an age, the reward markers, single and double rewards with the
// wand/cleaner alternation, the back key and the Space wonder's black hole.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AgeSelectFixture.h"
#include "board/SpriteChangeController.h"
#include "data/Constants_Glyphora.h"
#include "engine/CanvasMapping.h"
#include "engine/components/ScrollView.h"
#include "engine/components/Text.h"
#include "platform/InputEvent.h"
#include "ui/ages/AgeSelectPopupUIController.h"
#include "ui/collection/BuildingInfoUIController.h"
#include "ui/collection/BuildingRewardUIController.h"
#include "ui/gifts/GetItemUIController.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/ages/SpecialAgePopupUIController.h"

namespace glyphora::test {
namespace {

constexpr const char* kList = "BuildingInfoCanvas/BuildingInfoUI";
constexpr const char* kReward = "BuildingInfoCanvas/BuildingRewardUI";
constexpr const char* kNotice = "BuildingInfoCanvas/GetItemUI";

// Adds the three collection panels to the age panel fixture. The accessors dereference the shared
// instances, so they may be used only after Open has built the panels.
class BuildingInfoTest : public AgePanelTest {
 protected:
  BuildingInfoUIController& List() { return *BuildingInfoUIController::GetSharedInstance(); }
  BuildingRewardUIController& Reward() { return *BuildingRewardUIController::GetSharedInstance(); }
  GetItemUIController& Notice() { return *GetItemUIController::GetSharedInstance(); }

  // The record reaches `reached` levels of `age` (index reached - 1), as the HUD's button sees it.
  void Reach(int age, int reached) {
    // The record stores the index of the highest reached entry, not a count: 5 reached levels are
    // stored as 4.
    data->_playerStat._unlockBuildingIndex[static_cast<std::size_t>(age)] = reached - 1;
    // Open copied the record into this second array before the test changed it, so both are set
    // here to keep them in step.
    data->_currentUnlockBuildingCount[static_cast<std::size_t>(age)] = reached - 1;
  }

  // What the HUD's collection button does.
  void OpenList() {
    // The age comes from the record, so a test picks it with the age option of Open.
    ASSERT_TRUE(HudPanelRouter::Get().OpenBuildingInfo(data->_playerStat._selectedAgeIndex));
    engine->RunFrames(1, kPanelFrame);
  }

  std::string Label(const std::string& path) { return Object(path).GetComponent<engine::Text>()->GetText(); }

  // Returns zero-based entry indices. A marker counts only if its parents are active too, so the
  // list has to be open when this is called.
  std::vector<int> MarkedEntries() {
    std::vector<int> marked;
    const std::vector<engine::SceneObject*>& entries = List().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i]->Find("Reward")->IsActiveInHierarchy()) marked.push_back(static_cast<int>(i));
    }
    return marked;
  }

  // Expected texts come from the loaded language table, so the tests do not depend on the wording
  // of a translation.
  std::string Translated(const std::string& id) { return LocalizationManager::GetSharedInstance().GetLocalizedString(id); }
};

TEST_F(BuildingInfoTest, StartsClosedWithOnlyTheTemplate) {
  Open();
  EXPECT_FALSE(IsShown(kList));
  EXPECT_FALSE(IsShown(kReward));
  EXPECT_FALSE(IsShown(kNotice));
  EXPECT_TRUE(List().Entries().empty());
  EXPECT_EQ(Object(std::string(kList) + "/Scroll View/Content").Children().size(), 1u);
  // Pictures are not loaded without a renderer; every part the panels look up is there.
  for (const std::string& line : platform::LogLines()) EXPECT_EQ(line.find("Controller: missing"), std::string::npos) << line;
}

TEST_F(BuildingInfoTest, EntriesShowReachedLevelsAndCounts) {
  Open({.age = 2});
  Reach(2, 5);
  OpenList();
  ASSERT_TRUE(IsShown(kList));
  EXPECT_EQ(Label(std::string(kList) + "/CurrentBuildingText"), "5");
  EXPECT_EQ(Label(std::string(kList) + "/TotalBuildingCountText"), "/ 13");
  EXPECT_EQ(Label(std::string(kList) + "/AgeName/Text"), Translated("Age_2"));
  const std::vector<engine::SceneObject*>& entries = List().Entries();
  ASSERT_EQ(entries.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    engine::SceneObject& entry = *entries[static_cast<std::size_t>(i)];
    const int level = i + 1;
    // Entries stand 230 apart, from 115 for entry 0 to 115 + 12 * 230 = 2875 for entry 12.
    EXPECT_FLOAT_EQ(entry.LayoutPosition().x, 115 + 230.0f * i);
    // An entry carries one picture object for each age, and only that of the listed age may be
    // active.
    for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
      EXPECT_EQ(entry.Find("Age" + std::to_string(age) + "_Building")->IsActiveInHierarchy(), age == 2) << i;
    }
    const auto* picture = entry.Find("Age2_Building")->GetComponent<SpriteChangeController>();
    // A reached entry shows the sprite of its level and a locked one shows sprite 0: with 5
    // reached, entry 4 shows sprite 5 and entry 5 shows sprite 0.
    EXPECT_EQ(picture->GetSpriteIndex(), level <= 5 ? level : 0) << "entry " << i;
    // The number doubles with each level, from 2 at level 1 to 8192 at level 13.
    EXPECT_EQ(entry.Find("NumberText")->GetComponent<engine::Text>()->GetText(), std::to_string(std::int64_t{1} << level));
    std::string caption = Translated("List_Level");
    // The translation must contain a star for the level number; without one, replace would throw
    // on the npos position.
    caption.replace(caption.find('*'), 1, std::to_string(level));
    EXPECT_EQ(entry.Find("LevelText")->GetComponent<engine::Text>()->GetText(), caption);
  }
  // This is 2990, or 13 * 230: the content ends half a spacing past the last entry's x of 2875.
  EXPECT_FLOAT_EQ(Object(std::string(kList) + "/Scroll View/Content").Rect().size.x, 115 + 12.5f * 230);
  // A fresh record has the rewards of entries 3 and 4 waiting.
  EXPECT_EQ(MarkedEntries(), (std::vector<int>{3, 4}));
  // Opening the list switches evolve mode off, exactly once.
  EXPECT_EQ(session->evolveModeCalls, std::vector<bool>{false});
}

TEST_F(BuildingInfoTest, MarkersOnlyFromTheFourthLevelAndUpToTheScanBound) {
  struct Case {
    int reached;
    int scanBound;  // _currentUnlockBuildingCount
    std::vector<int> taken;
    std::vector<int> marked;
  };
  // Marked entries run from index 3 up to the scan bound, without those already taken. In the
  // third case 3 to 6 are in range and 4 is taken, which leaves 3, 5 and 6. In the last case the
  // bound of 4 stops the scan although 7 levels are reached.
  const Case cases[] = {{3, 2, {}, {}}, {4, 3, {}, {3}}, {7, 6, {4}, {3, 5, 6}}, {7, 4, {}, {3, 4}}};
  for (const Case& c : cases) {
    Open();
    Reach(0, c.reached);
    // Replaces the value Reach has just set, so that the bound can lie below the reached level.
    data->_currentUnlockBuildingCount[0] = c.scanBound;
    for (int entry : c.taken) data->_playerStat._unlockBuildingRewardIndex[0][static_cast<std::size_t>(entry)] = 1;
    // Opens the list directly instead of through the router: first the age is set, then the panel
    // is shown, because the markers are read from active objects.
    List().SetAgeBuildingState(0);
    List().SetOnOffUI(true);
    EXPECT_EQ(MarkedEntries(), c.marked) << "reached " << c.reached;
  }
}

TEST_F(BuildingInfoTest, ClosingDestroysTheCopiesAndReopeningRebuilds) {
  Open();
  Reach(0, 6);
  OpenList();
  // Nine children for nine entries: the template serves as one of them, so eight are copies.
  // Closing brings the count back to the template alone.
  EXPECT_EQ(Object(std::string(kList) + "/Scroll View/Content").Children().size(), 9u);
  ASSERT_TRUE(Press(std::string(kList) + "/CloseButton"));
  EXPECT_FALSE(IsShown(kList));
  EXPECT_EQ(Object(std::string(kList) + "/Scroll View/Content").Children().size(), 1u);
  EXPECT_TRUE(List().Entries().empty());
  OpenList();
  EXPECT_EQ(List().Entries().size(), 9u);
  BackKey();
  EXPECT_FALSE(IsShown(kList));
}

TEST_F(BuildingInfoTest, APressAnywhereOnARewardCardOpensTheReward) {
  // A finger on the building picture, not only on the small gift marker in its corner.
  Open();
  Reach(0, 9);
  OpenList();
  engine::ScrollView* list = Object(std::string(kList) + "/Scroll View").GetComponent<engine::ScrollView>();
  ASSERT_NE(list, nullptr);
  // Entry 7 stands at 115 + 7 * 230 = 1725 in the content, so the list is scrolled to its end and
  // given a frame before the card's position is read.
  list->SetNormalizedPosition(1);
  engine->RunFrames(1, kPanelFrame);
  const engine::Vec2 screen = engine->ScreenSize();
  // Pointer events carry screen coordinates while the card's centre is in canvas units, so the
  // point is converted first.
  const engine::Vec2 point = engine::CanvasMapping::ForScreen(screen).ToScreen(List().Entries()[7]->CanvasCenter());
  ASSERT_GT(point.x, 0);
  ASSERT_LT(point.x, screen.x) << "the card is in view";
  // Real pointer events are used because the fixture's Press calls the button directly and would
  // not show which part of the card takes the touch. Down and up each get a frame of their own.
  for (const auto type : {platform::InputEvent::Type::PointerDown, platform::InputEvent::Type::PointerUp}) {
    platform::InputEvent event;
    event.type = type;
    event.x = point.x;
    event.y = point.y;
    engine->PushInput(event);
    engine->RunFrames(1, kPanelFrame);
  }
  EXPECT_TRUE(IsShown(kReward));
  EXPECT_FALSE(IsShown(kList));
}

TEST_F(BuildingInfoTest, SingleRewardGivesOneWandAndOffersTheWandAgain) {
  Open();
  Reach(0, 5);
  // Matches the two rewards waiting at 5 reached levels, entries 3 and 4.
  session->newBuildingCount = 2;
  OpenList();
  // The path is taken as text before the press, because the press closes the list and closing
  // destroys the copies.
  ASSERT_TRUE(Press(List().Entries()[3]->Find("Reward")->Path()));
  EXPECT_FALSE(IsShown(kList));
  ASSERT_TRUE(IsShown(kReward));
  // This is the zero-based entry index; the caption of the same entry says level 4.
  EXPECT_EQ(Reward().GetLevel(), 3);
  EXPECT_EQ(Label(std::string(kReward) + "/RewardNameText"), Translated("Main_Wand"));
  // Read before the press, so the test checks the gain and not a fixed starting stock.
  const int wands = data->_playerStat._levelUpItemCount;
  ASSERT_TRUE(Press(std::string(kReward) + "/ItemGetButton"));
  EXPECT_EQ(data->_playerStat._levelUpItemCount, wands + 1);
  // The HUD receives the new total, not the amount added.
  EXPECT_EQ(session->itemCounts[static_cast<int>(ItemType::LevelUp)], wands + 1);
  EXPECT_EQ(data->_playerStat._unlockBuildingRewardIndex[0][3], 1);
  EXPECT_EQ(data->GetBuildingReward(), 0) << "the next reward is the wand again";
  EXPECT_EQ(session->newBuildingCount, 1);
  // Five levels reached, nine in the age and one reward still waiting, that of entry 4.
  EXPECT_EQ(session->infoButton, (std::vector<int>{5, 9, 1}));
  EXPECT_FALSE(IsShown(kReward));
  EXPECT_TRUE(IsShown(kNotice));
  EXPECT_EQ(Notice().GetItemType(), ItemType::LevelUp);

  ASSERT_TRUE(Press(std::string(kNotice) + "/BackgroundImage/ConfirmButton"));
  OpenList();
  EXPECT_EQ(MarkedEntries(), std::vector<int>{4});
}

TEST_F(BuildingInfoTest, DoubleRewardGivesTwoAndMovesToTheCleaner) {
  Open();
  Reach(0, 5);
  OpenList();
  ASSERT_TRUE(Press(List().Entries()[4]->Find("Reward")->Path()));
  const int wands = data->_playerStat._levelUpItemCount;
  ASSERT_TRUE(Press(std::string(kReward) + "/DoubleRewardButton"));
  EXPECT_EQ(data->_playerStat._levelUpItemCount, wands + 2);
  EXPECT_EQ(data->GetBuildingReward(), 1);
  // The alternation is also written to the preferences, not only kept in memory.
  EXPECT_EQ(engine->Preferences().GetInt("NewBuildingReward", 0), 1);
  ASSERT_TRUE(Press(std::string(kNotice) + "/BackgroundImage/ConfirmButton"));

  OpenList();
  // The double reward used up entry 4 only, so entry 3 can still be opened, now with the cleaner
  // on offer.
  ASSERT_TRUE(Press(List().Entries()[3]->Find("Reward")->Path()));
  EXPECT_EQ(Label(std::string(kReward) + "/RewardNameText"), Translated("Main_Cleaner"));
  EXPECT_EQ(Object(std::string(kReward) + "/RewardImage").GetComponent<SpriteChangeController>()->GetSpriteIndex(), 1);
  const int cleaners = data->_playerStat._clearItemCount;
  ASSERT_TRUE(Press(std::string(kReward) + "/DoubleRewardButton"));
  EXPECT_EQ(data->_playerStat._clearItemCount, cleaners + 2);
  // A second double reward moves the alternation back from 1 to 0, the wand.
  EXPECT_EQ(data->GetBuildingReward(), 0);
  // The notice for 2 cleaners.
  std::string expected = Translated("Next_Text");
  // A translation may repeat a placeholder, so the loop runs until no star is left; the next one
  // does the same for the count sign.
  for (std::size_t at; (at = expected.find('*')) != std::string::npos;) expected.replace(at, 1, Translated("Main_Cleaner"));
  for (std::size_t at; (at = expected.find('@')) != std::string::npos;) expected.replace(at, 1, "2");
  EXPECT_EQ(Label(std::string(kNotice) + "/BackgroundImage/ScriptText"), expected);
  EXPECT_EQ(Object(std::string(kNotice) + "/BackgroundImage/IconImage").GetComponent<SpriteChangeController>()->GetSpriteIndex(), 1);
}

TEST_F(BuildingInfoTest, BackKeyClosesTheRewardPanelButNotTheNotice) {
  Open();
  Reach(0, 4);
  OpenList();
  ASSERT_TRUE(Press(List().Entries()[3]->Find("Reward")->Path()));
  BackKey();
  EXPECT_FALSE(IsShown(kReward));
  EXPECT_EQ(data->_playerStat._unlockBuildingRewardIndex[0][3], 0) << "closing takes no reward";
  // Four of nine levels and still one waiting: closing refreshes the HUD button but leaves the
  // reward to be taken later.
  EXPECT_EQ(session->infoButton, (std::vector<int>{4, 9, 1}));

  Notice().SetOnUI(ItemType::Undo, 1);
  // Pressed several times because a handler that worked only once would let the second press
  // through.
  for (int i = 0; i < 3; ++i) BackKey();
  EXPECT_TRUE(IsShown(kNotice));
  ASSERT_TRUE(Press(std::string(kNotice) + "/BackgroundImage/ConfirmButton"));
  EXPECT_FALSE(IsShown(kNotice));
  EXPECT_TRUE(AndroidBackButtonManager::GetSharedInstance().BackButtonEvents().empty())
      << "no copy of the notice's handler is left to swallow the back key";
}

TEST_F(BuildingInfoTest, SpaceWonderShowsTheBlackHoleOnceReached) {
  for (const bool reached : {false, true}) {
    Open({.age = 5});
    // The last entry of age 5 is reached at level 21, so 20 leaves just that one locked.
    Reach(5, reached ? 21 : 20);
    OpenList();
    engine::SceneObject& wonder = *List().Entries().back();
    // Find also returns inactive objects, as the age pictures show, so null means the black hole
    // was not created at all, not that it is hidden.
    engine::SceneObject* hole = wonder.Find("Blackhole");
    EXPECT_EQ(hole != nullptr, reached);
    if (hole != nullptr) {
      EXPECT_FLOAT_EQ(hole->LocalScale().x, 100);
      EXPECT_FLOAT_EQ(hole->LocalPosition().y, 46);
    } else {
      EXPECT_EQ(wonder.Find("Age5_Building")->GetComponent<SpriteChangeController>()->GetSpriteIndex(), 0);
    }
  }
}

// Pictures of the panels for a look: <build>/screenshots/ages_<code>.png and friends.
TEST_F(BuildingInfoTest, Screenshots) {
  const std::filesystem::path folder = std::filesystem::path(GLYPHORA_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  for (const int language : {0, 5}) {
    // Drawing must be on here, since a screenshot needs the software renderer.
    Open({.age = 1, .draw = true, .language = language});
    const std::string code = LocalizationManager::LocalIndexToLocalCode(language);
    engine->MainCamera().SetBackground({0.55f, 0.78f, 0.93f});
    AgeSelectPopupUIController::GetSharedInstance()->SetOnOffAgeSelectUI(true);
    engine->RunFrames(2, kPanelFrame);
    EXPECT_TRUE(engine->SaveScreenshot(folder / ("ages_" + code + ".png")));
    SpecialAgePopupUIController::GetSharedInstance()->SetOnOffSpecialAgeSelectUI(true);
    engine->RunFrames(2, kPanelFrame);
    EXPECT_TRUE(engine->SaveScreenshot(folder / ("special_ages_" + code + ".png")));
    SpecialAgePopupUIController::GetSharedInstance()->SetOnOffSpecialAgeSelectUI(false);
    // The special panel stays up for 0.3 s after its close, so the wait keeps it out of the
    // collection picture.
    engine->RunSeconds(0.4f, kPanelFrame);
    Reach(1, 6);
    OpenList();
    engine->RunFrames(1, kPanelFrame);
    EXPECT_TRUE(engine->SaveScreenshot(folder / ("collection_" + code + ".png")));
    ASSERT_TRUE(Press(List().Entries()[3]->Find("Reward")->Path()));
    EXPECT_TRUE(engine->SaveScreenshot(folder / ("reward_" + code + ".png")));
    ASSERT_TRUE(Press(std::string(kReward) + "/DoubleRewardButton"));
    // Press has already run a frame, so the notice is on screen when the picture is saved.
    EXPECT_TRUE(engine->SaveScreenshot(folder / ("notice_" + code + ".png")));
  }
}

}  // namespace
}  // namespace glyphora::test
