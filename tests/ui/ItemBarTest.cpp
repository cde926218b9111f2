/*
 * Plays the item bar in a HudSceneTest scene and checks that the shown counts, the player data,
 * the board and the wand mode stay in step. Open builds the scene from the given stored counts, so
 * it comes before any other call; Place or ScoreAMerge then sets up the board. Buttons are
 * addressed by index: 0 is undo, 1 the wand, 2 the cleaner, and ItemBar::kAlignButton the align
 * button. Wait lets slides and timed texts run on before they are compared.
 */
#include <algorithm>

#include "HudFixture.h"

namespace glyphora::test {
namespace {

// The local x of this object tells the bar's state: 0 at rest, ItemBar::kWandModeX while a
// building is being chosen.
constexpr const char* kItemBar = "MainUIAnchor/ItemButtonAnchor";
constexpr const char* kCancel = "MainUIAnchor/ItemButtonAnchor/CancelButton";

// Compares red, green and blue only, not alpha. The tolerance is a little over one step of an
// 8-bit channel (1/255 is about 0.0039), so n/255 matches its two-digit decimal.
bool SameColor(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.005f && std::abs(a.g - b.g) < 0.005f && std::abs(a.b - b.b) < 0.005f;
}

using ItemBarTest = HudSceneTest;

TEST_F(ItemBarTest, SceneStartShowsTheStoredCounts) {
  Open({.undo = 5, .wand = 3, .cleaner = 0});
  EXPECT_EQ(ItemCount(0), "5");
  EXPECT_EQ(ItemCount(1), "3");
  EXPECT_EQ(ItemCount(2), "0");
  EXPECT_FALSE(ItemEnabled(0)) << "a fresh game has no state to go back to";
  EXPECT_TRUE(ItemEnabled(1));
}

TEST_F(ItemBarTest, UndoStepsBackUntilOneStateRemains) {
  Open({.undo = 2});
  // With the state the scene opens with, two saves make three, enough for two undos.
  board->SaveCurrentBuildingState();
  board->SaveCurrentBuildingState();
  ASSERT_EQ(board->GetPrevStateCount(), 3);
  // The states were saved directly and not by a move, so the button is enabled by hand.
  hud->SetItemButtonInteractable(ItemType::Undo, true);

  PressItem(0);
  EXPECT_EQ(data->_playerStat._rewindItemCount, 1);
  EXPECT_EQ(ItemCount(0), "1");
  EXPECT_EQ(board->GetPrevStateCount(), 2);
  EXPECT_TRUE(ItemEnabled(0));

  PressItem(0);
  EXPECT_EQ(ItemCount(0), "0");
  EXPECT_EQ(board->GetPrevStateCount(), 1);
  EXPECT_FALSE(ItemEnabled(0));
  EXPECT_EQ(std::count(services.events.begin(), services.events.end(), "ItemUse Undo||"), 2);
}

TEST_F(ItemBarTest, UndoAfterAMoveRestoresTheBoardAndKeepsTheScore) {
  Open({.undo = 1});
  ScoreAMerge();
  const int score = board->GetCurrentScore();
  const std::vector<int> before = {2, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(board->GetPrevStateCount(), 2);
  EXPECT_TRUE(ItemEnabled(0)) << "an effective move enables undo";

  PressItem(0);
  EXPECT_EQ(board->GetBoardLevels(), before);
  // The score was read after the merge, so undo takes back the buildings but not the points they
  // earned.
  EXPECT_EQ(board->GetCurrentScore(), score);
  EXPECT_EQ(ItemCount(0), "0");
  EXPECT_FALSE(ItemEnabled(0));
  // The stored count follows at once.
  GameDataManager stored(engine->Preferences());
  // A second manager reads the same preferences, so a count lowered only in memory would fail
  // here.
  stored.LoadData();
  EXPECT_EQ(stored._playerStat._rewindItemCount, 0);
}

TEST_F(ItemBarTest, AnItemWithNoCountChangesNothing) {
  Open({.undo = 0, .wand = 0, .cleaner = 0});
  Place({1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
  // Gives undo a second state to go back to, so the zero count alone must stop it.
  board->SaveCurrentBuildingState();
  const std::vector<int> levels = board->GetBoardLevels();
  for (int item = 0; item < ItemBar::kButtonCount; ++item) {
    // Buttons past index 2 have no item type of their own here, so the index is capped at 2 before
    // the cast.
    hud->SetItemButtonInteractable(static_cast<ItemType>(std::min(item, 2)), true);
    PressItem(item);
  }
  Wait(0.3f);
  EXPECT_EQ(board->GetBoardLevels(), levels);
  EXPECT_EQ(board->GetPrevStateCount(), 2);
  EXPECT_FALSE(session->GetIsEvolveMode());
  EXPECT_EQ(ItemCount(0), "0");
  EXPECT_EQ(ItemCount(2), "0");
  EXPECT_TRUE(services.events.empty());
}

TEST_F(ItemBarTest, WandChoiceSlidesTheBarAsideAndCancelLeavesTheCount) {
  Open({.wand = 1, .stoneRecordIndex = 2});  // record level 3: the level-2 buildings may be raised
  PressItem(1);
  EXPECT_TRUE(session->GetIsEvolveMode());
  // The slide must have ended, because the float comparison below leaves no room for a bar still
  // on its way.
  Wait(0.3f);
  EXPECT_FLOAT_EQ(Object(kItemBar)->LocalPosition().x, ItemBar::kWandModeX);
  EXPECT_EQ(ItemCount(1), "1") << "the wand is taken only when a building is raised";
  EXPECT_EQ(Label("MainUIAnchor/HelpUIAnchor/HelpUIAnchor_Temp/GameHelpText"),
            LocalizationManager::GetSharedInstance().GetLocalizedString("Main_Text_Wand"));

  Press(kCancel);
  EXPECT_FALSE(session->GetIsEvolveMode());
  Wait(0.3f);
  EXPECT_FLOAT_EQ(Object(kItemBar)->LocalPosition().x, 0);
  EXPECT_EQ(ItemCount(1), "1");
  EXPECT_EQ(data->_playerStat._levelUpItemCount, 1);
  EXPECT_EQ(Label("MainUIAnchor/HelpUIAnchor/HelpUIAnchor_Temp/GameHelpText"),
            LocalizationManager::GetSharedInstance().GetLocalizedString("Main_Text"));
}

TEST_F(ItemBarTest, WandWithNothingToRaiseSaysWhyAndIsNotUsed) {
  // Levels at or above the record, and the wonder's step below, are never raised.
  struct Case {
    const char* name;
    // One less than the record level: 1 means record level 2, so the 2s are already at the record.
    // 8 means level 9: the 9 is at the record, and the 8 is below it but is the step before the
    // wonder.
    int recordIndex;
    std::vector<int> levels;
  };
  for (const Case& c : {Case{"level 2 at record 2", 1, {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                        Case{"only the level below the wonder", 8, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}}}) {
    SCOPED_TRACE(c.name);
    Open({.wand = 2, .stoneRecordIndex = c.recordIndex});
    Place(c.levels);
    PressItem(1);
    Wait(0.3f);
    EXPECT_FALSE(session->GetIsEvolveMode());
    EXPECT_FLOAT_EQ(Object(kItemBar)->LocalPosition().x, 0);
    EXPECT_EQ(Label("MainUIAnchor/HelpUIAnchor/HelpUIAnchor_Temp/GameHelpText"),
              LocalizationManager::GetSharedInstance().GetLocalizedString("Main_Text_Wand_None"));
    EXPECT_EQ(ItemCount(1), "2");
    EXPECT_EQ(std::count(services.events.begin(), services.events.end(), "ItemUse MagicWand||"), 0);
    Wait(3.0f);
    EXPECT_EQ(Label("MainUIAnchor/HelpUIAnchor/HelpUIAnchor_Temp/GameHelpText"),
              LocalizationManager::GetSharedInstance().GetLocalizedString("Main_Text"))
        << "the help line comes back";
  }
}

TEST_F(ItemBarTest, CleanerTakesOneAndStaysEnabledOnlyWhileSomethingIsLeftToClear) {
  Open({.cleaner = 2});
  Place({1, 2, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Place changes the board without a move, so the button is set from the board by hand before the
  // press.
  hud->SetItemButtonInteractable(ItemType::Clear, board->CheckPossibleClearItem());
  ASSERT_TRUE(ItemEnabled(2));
  PressItem(2);
  Wait(1.0f);
  EXPECT_EQ(ItemCount(2), "1");
  EXPECT_EQ(data->_playerStat._clearItemCount, 1);
  EXPECT_EQ(ItemEnabled(2), board->CheckPossibleClearItem());
  // One cleaner is still in stock, so it is the board and not the count that turns the button off:
  // levels 1 and 2 are gone, and 3 and 4 are not cleared.
  EXPECT_FALSE(ItemEnabled(2)) << "only levels 3 and 4 are left";
}

TEST_F(ItemBarTest, AlignSortsEveryPressAndKeepsTheCleaner) {
  Open({.cleaner = 1});
  for (int press = 0; press < 2; ++press) {
    // The board is scattered again before each press, as a board that is already sorted would not
    // change and the check below would fail.
    Place({0, 3, 0, 1, 0, 0, 2, 0, 4, 0, 0, 0, 0, 0, 0, 2});
    const std::vector<int> scattered = board->GetBoardLevels();
    PressItem(ItemBar::kAlignButton);
    Wait(0.5f);
    EXPECT_NE(board->GetBoardLevels(), scattered) << "press " << press;
    EXPECT_EQ(ItemCount(2), "1");
    EXPECT_EQ(data->_playerStat._clearItemCount, 1);
  }
}

TEST_F(ItemBarTest, CountColoursFollowTheAgeAtStartAndTheScoreColourAfterAMove) {
  struct Case {
    int age;
    engine::Color atStart;
    engine::Color afterMove;
  };
  const engine::Color teal{0.19f, 0.59f, 0.65f, 1};
  // Only age 3 tells the two colours apart: its red starts at 90/255, about 0.35, against 0.19 in
  // teal. For ages 0 and 6 both colours agree within SameColor's tolerance, for example 163/255 is
  // 0.639 against 0.64.
  for (const Case& c : {Case{3, {90 / 255.0f, 133 / 255.0f, 85 / 255.0f, 1}, teal},
                        Case{6, {1, 163 / 255.0f, 0, 1}, {1, 0.64f, 0, 1}},
                        Case{0, {49 / 255.0f, 150 / 255.0f, 165 / 255.0f, 1}, teal}}) {
    Open({.age = c.age});
    auto color = [&] { return Object("MainUIAnchor/ItemButtonAnchor/ItemButton0/ItemCountBackgroundImage/CountText")->GetComponent<engine::Text>()->GetColor(); };
    EXPECT_TRUE(SameColor(color(), c.atStart)) << "age " << c.age;
    // Setting the score on the HUD is enough to recolour the count; no building has to move.
    hud->SetScore(10);
    EXPECT_TRUE(SameColor(color(), c.afterMove)) << "age " << c.age;
  }
}

}  // namespace
}  // namespace glyphora::test
