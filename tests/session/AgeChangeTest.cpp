// Changing the age through the age panels over the real play session and board: the board is
// resized or regenerated for the chosen age, a fresh game starts with score 0 and the chosen
// age is saved in the record.
#include <string>

#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/components/Button.h"
#include "ui/ages/AgeSelectComponents.h"
#include "ui/ages/AgeSelectPopupUIController.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/ages/SpecialAgePopupUIController.h"

namespace glyphora::test {
namespace {

class AgeChangeTest : public SessionTest {
 protected:
  void OpenWithPanels(int age, bool drawn = false) {
    Open({.age = age, .drawn = drawn});
    RegisterDialogComponents(engine->Registry());
    RegisterAgeSelectComponents(engine->Registry());
    for (const char* path : {"Prefabs/UI/AgeSelect", "Prefabs/UI/SpecialAgeSelect", "Prefabs/UI/Popup"}) {
      ASSERT_NE(engine->Instantiate(path), nullptr) << path;
    }
    engine->RunFrames(1, kFrame);
  }

  bool Press(const std::string& path) {
    engine::SceneObject* object = engine->Find(path);
    engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    const bool acted = button != nullptr && object->IsActiveInHierarchy() && button->Press();
    engine->RunFrames(1, kFrame);
    return acted;
  }

  // Chooses `age` on its panel and answers yes.
  void Choose(int age) {
    const bool isSpecial = age >= 6;
    if (isSpecial) {
      SpecialAgePopupUIController::GetSharedInstance()->SetOnOffSpecialAgeSelectUI(true);
      ASSERT_TRUE(Press("SpecialAgeCanvas/SpecialAgePopup/SpecialAgeButton" + std::to_string(age - 6)));
    } else {
      AgeSelectPopupUIController::GetSharedInstance()->SetOnOffAgeSelectUI(true);
      ASSERT_TRUE(Press("AgeSelectCanvas/AgeSelectPopup/AgeButton" + std::to_string(age)));
    }
    ASSERT_TRUE(Press("PopupCanvas/PopupUI/BackgroundImage/YesButton"));
    engine->RunSeconds(0.5f, kFrame);
  }
};

TEST_F(AgeChangeTest, BoardSizeFollowsTheChosenAge) {
  struct Case {
    int from;
    int to;
    int size;
  };
  // Into Space and out of it the board is rebuilt; between 4 x 4 ages it is regenerated.
  const Case cases[] = {{0, 5, 5}, {5, 1, 4}, {5, 7, 4}, {0, 6, 4}, {3, 0, 4}, {2, 2, 4}};
  for (const Case& c : cases) {
    OpenWithPanels(c.from);
    ASSERT_EQ(board->GetMapSize(), c.from == 5 ? 5 : 4);
    Place(OneBuilding(0, 0, 3));
    board->GetTile(1, 1)->SetBuilding(board->RentBuilding(3), true);
    board->GetTile(2, 2)->SetBuilding(board->RentBuilding(2), true);
    Choose(c.to);
    const std::string label = std::to_string(c.from) + " -> " + std::to_string(c.to);
    EXPECT_EQ(data->_playerStat._selectedAgeIndex, c.to) << label;
    EXPECT_EQ(board->GetMapSize(), c.size) << label;
    EXPECT_EQ(board->GetCurrentScore(), 0) << label;
    EXPECT_EQ(hud.score, 0) << label;
    ExpectInvariants();
    // The chosen age was saved: a record manager reading the store sees it.
    GameDataManager reread(engine->Preferences());
    reread.LoadData();
    EXPECT_EQ(reread._playerStat._selectedAgeIndex, c.to) << label;
  }
}

TEST_F(AgeChangeTest, NoKeepsTheGameAndTheCounterIsCountedAgainAtTheNextStart) {
  OpenWithPanels(0);
  Place(OneBuilding(1, 2, 4));
  data->_playerStat._unlockBuildingIndex[0] = 4;
  session->SetNewBuildingCount(0);
  session->RegenerateGame();
  ASSERT_EQ(session->GetNewBuildingCount(0), 2);
  AgeSelectPopupUIController::GetSharedInstance()->SetOnOffAgeSelectUI(true);
  ASSERT_TRUE(Press("AgeSelectCanvas/AgeSelectPopup/AgeButton3"));
  ASSERT_TRUE(Press("PopupCanvas/PopupUI/BackgroundImage/NoButton"));
  EXPECT_EQ(data->_playerStat._selectedAgeIndex, 0);
  EXPECT_EQ(board->GetBoardLevels(), OneBuilding(1, 2, 4));
  session->RegenerateGame();
  EXPECT_EQ(hud.infoButton, (std::vector<int>{5, 9, 2}));
}

TEST_F(AgeChangeTest, OnlyThePlayedAgesPicturesAreDecoded) {
  OpenWithPanels(0, /*drawn=*/true);
  Place(OneBuilding(0, 0, 3));
  engine->RunFrames(2, kFrame);
  engine::Resources& resources = engine->GetResources();
  // Letting go counts what was still held under a prefix.
  auto decoded = [&resources](const std::string& prefix) { return resources.ReleasePictures(prefix); };
  const int before = resources.DecodedPictureCount();
  EXPECT_GT(before, 0);
  EXPECT_LT(before, 80) << "pictures are decoded when drawn, not all at the start";
  Choose(6);
  engine->RunFrames(2, kFrame);
  EXPECT_EQ(decoded("Sprites/Buildings/Age0/"), 0) << "the old age's buildings were let go";
  EXPECT_EQ(decoded("Sprites/Backgrounds/Background_0"), 0);
  EXPECT_EQ(decoded("Sprites/Backgrounds/Background_6"), 1) << "the new age's background is drawn";
}

}  // namespace
}  // namespace glyphora::test
