// Building the board: placement, links, the building stock, the opening, teardown and looks.
#include <cmath>

#include "board/EffectManager.h"
#include "board/SpriteRendererChangeController.h"
#include "engine/components/SpriteRenderer.h"
#include "BoardFixture.h"

namespace glyphora::test {
namespace {

using Dir = Direction;

// The expected values follow from x = 0.935 * (row - column), y = 0.71 * (row + column - size) and
// z = -29 + row + size * column. Tile (1, 2) on a 4 x 4 board gives -0.935, -0.71 and -29 + 1 + 8
// = -20.
TEST_F(BoardTest, TilesArePlacedByTheIsometricFormulaOnBothSizes) {
  struct Case {
    int age, row, column;
    float x, y, z;
  };
  const Case cases[] = {
      {5, 4, 4, 0.0f, 0.71f * 3, -5.0f},       // 5 x 5: the top corner
      {5, 0, 0, 0.0f, -0.71f * 5, -29.0f},
      {5, 4, 0, 0.935f * 4, -0.71f, -25.0f},
      {0, 3, 3, 0.0f, 0.71f * 2, -14.0f},      // 4 x 4
      {0, 1, 2, -0.935f, -0.71f, -20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("age " + std::to_string(c.age) + " tile " + std::to_string(c.row) + "," + std::to_string(c.column));
    Rebuild(c.age);
    const engine::Vec3 p = board->GetTile(c.row, c.column)->Owner().LocalPosition();
    EXPECT_NEAR(p.x, c.x, 1e-4);
    EXPECT_NEAR(p.y, c.y, 1e-4);
    EXPECT_NEAR(p.z, c.z, 1e-4);
    // The larger board is shrunk, tiles and buildings alike, so both anchors must carry the same
    // scale.
    const float scale = board->GetMapSize() == 5 ? 0.795f : 1.0f;
    EXPECT_FLOAT_EQ(board->GetTileAnchor()->LocalScale().x, scale);
    EXPECT_FLOAT_EQ(board->GetBuildingAnchor()->LocalScale().y, scale);
  }
}

// Upper and Lower change the column by +1 and -1, Right and Left change the row by +1 and -1. At
// the corners (0, 3) and (3, 0) the links that would leave the board must be null.
TEST_F(BoardTest, NeighbourLinksFollowTheDirectionGeometry) {
  Start(0);
  TileController* centre = board->GetTile(1, 2);
  EXPECT_EQ(centre->GetNearbyTile(Dir::Upper), board->GetTile(1, 3));
  EXPECT_EQ(centre->GetNearbyTile(Dir::Lower), board->GetTile(1, 1));
  EXPECT_EQ(centre->GetNearbyTile(Dir::Right), board->GetTile(2, 2));
  EXPECT_EQ(centre->GetNearbyTile(Dir::Left), board->GetTile(0, 2));
  EXPECT_EQ(board->GetTile(0, 3)->GetNearbyTile(Dir::Upper), nullptr);
  EXPECT_EQ(board->GetTile(0, 3)->GetNearbyTile(Dir::Left), nullptr);
  EXPECT_EQ(board->GetTile(3, 0)->GetNearbyTile(Dir::Right), nullptr);
  EXPECT_EQ(board->GetTile(3, 0)->GetNearbyTile(Dir::Lower), nullptr);
  centre->SetNearbyTile(Dir::None, board->GetTile(0, 0));  // ignored
  EXPECT_EQ(centre->GetNearbyTile(Dir::None), nullptr);
  ExpectInvariants();
}

// The tile that comes with the scene serves as tile (0, 0) and is the one tile left after
// DestroyBoard. The test goes from 4 x 4 to 5 x 5, so the stock must also be made anew, with 25
// buildings in place of 16.
TEST_F(BoardTest, TheTemplateTileIsTileZeroAndSurvivesARebuild) {
  Start(0);
  engine::SceneObject* boardObject = scene->Find("Board");
  ASSERT_NE(boardObject, nullptr);
  engine::SceneObject* templateTile = &board->GetTile(0, 0)->Owner();
  EXPECT_EQ(templateTile->Name(), "Tile_0_0");
  EXPECT_EQ(boardObject->Find("TileAnchor/Tile_2_3"), &board->GetTile(2, 3)->Owner());
  board->DestroyBoard();
  // A frame passes before the children are counted, after the board has dropped its other tiles.
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(boardObject->Find("TileAnchor")->Children().size(), 1u);
  data->_playerStat._selectedAgeIndex = 5;
  board->InitBoard(5);
  EXPECT_EQ(&board->GetTile(0, 0)->Owner(), templateTile);
  EXPECT_EQ(board->GetBuildingPool().size() + board->GetLentBuildings().size(), 25u);
  // The reused template keeps no link to a tile of the old board.
  EXPECT_EQ(board->GetTile(0, 0)->GetNearbyTile(Dir::Upper), board->GetTile(0, 1));
  engine->RunFrames(1, kFrame);
  ExpectInvariants();
}

// Pool and lent buildings together make up the stock, one per tile. Renting takes from the front
// and returning adds to the back, so a returned building rests longest before it is lent again. On
// its return it loses its level and moves to the parking position.
TEST_F(BoardTest, TheStockHoldsOneBuildingPerTileAndLendsFirstInFirstOut) {
  Start(0);
  EXPECT_EQ(board->GetBuildingPool().size() + board->GetLentBuildings().size(), 16u);
  Place({});
  BuildingController* first = board->GetBuildingPool().front();
  BuildingController* rented = board->RentBuilding(3);
  EXPECT_EQ(rented, first);
  EXPECT_EQ(rented->GetLevel(), 3);
  board->TurnInBuilding(*rented);
  EXPECT_EQ(board->GetBuildingPool().back(), rented);
  EXPECT_EQ(rented->GetLevel(), 0);
  EXPECT_EQ(rented->Owner().LocalPosition(), PlayBoardController::_parkingPosition);
  // All 16 are in the pool again at this point, so these calls empty it exactly.
  for (int i = 0; i < 16; ++i) EXPECT_NE(board->RentBuilding(1), nullptr);
  EXPECT_EQ(board->RentBuilding(1), nullptr);  // an empty pool is refused, not read past
}

// The first play flag outweighs the age: age 3 then opens with level 2 at (1, 2) and (3, 2).
// Without it, age 0 opens with two level 2 buildings, and ages 2 and 5 with two of level 1. In all
// cases the opening is the first state of the history.
TEST_F(BoardTest, TheOpeningDependsOnTheFirstPlayFlagAndTheAge) {
  struct Case {
    bool firstPlay;
    int age;
    int level;
  };
  for (const Case c : {Case{true, 3, 2}, Case{false, 0, 2}, Case{false, 2, 1}, Case{false, 5, 1}}) {
    SCOPED_TRACE("age " + std::to_string(c.age) + (c.firstPlay ? " first play" : ""));
    data->SetIsFirstPlay(c.firstPlay);
    Rebuild(c.age);
    const std::vector<int> levels = board->GetBoardLevels();
    EXPECT_EQ(std::count(levels.begin(), levels.end(), c.level), 2);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 0), static_cast<long>(levels.size()) - 2);
    if (c.firstPlay) {
      EXPECT_EQ(LevelAt(1, 2), 2);
      EXPECT_EQ(LevelAt(3, 2), 2);
    }
    EXPECT_EQ(board->GetPrevStateCount(), 1);
    EXPECT_EQ(board->GetPrevBuildingStates().back(), levels);
    ExpectInvariants();
  }
}

// With no free tile the request is dropped with a log line; replacing a building would break the
// checks below.
TEST_F(BoardTest, AFullBoardLogsNoEmptyAndPlacesNothing) {
  Start(0);
  Place(std::vector<int>(16, 1));
  board->RandomConstructBuilding(2);
  EXPECT_TRUE(platform::LogContains("No Empty"));
  ExpectInvariants();
}

// The table gives the sprite index by age, and several ages share a look: ages 0 to 2 use sprite
// 0, ages 3 and 4 use sprite 1. It needs an entry for each age, so a new age means a longer table.
TEST_F(BoardTest, TilesShowTheLookOfTheAge) {
  Start(0);
  const int looks[] = {0, 0, 0, 1, 1, 2, 3, 4};
  for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
    board->SetTileAge(age);
    EXPECT_EQ(board->GetTile(2, 1)->GetTileSprite()->GetSpriteIndex(), looks[age]) << "age " << age;
  }
  EXPECT_TRUE(platform::LogContains("SetTileAge : 7"));
}

// The picture index is the level minus one, so level 4 shows picture 3. SetLevel changes the
// number and leaves the picture alone until ApplyLevel, which lets a building keep its old look
// while it is still moving.
TEST_F(BoardTest, BuildingsDrawTheirLevelInTheirAgeSlot) {
  Start(2);
  BuildingController* b = board->RentBuilding(4);
  engine::SpriteRenderer* slot = b->AgeSlot(2);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->IsVisible());
  EXPECT_EQ(slot->BankIndex(), 3);
  EXPECT_EQ(slot->Bank().size(), 26u);  // 13 normal pictures, then 13 winter pictures
  b->SetLevel(5);
  EXPECT_EQ(slot->BankIndex(), 3);  // not redrawn until applied
  b->ApplyLevel();
  EXPECT_EQ(slot->BankIndex(), 4);
  board->TurnInBuilding(*b);
  EXPECT_FALSE(slot->IsVisible());
}

// Runs the same fixture on a December date. The clock is fixed before the engine exists, so
// buildings made with the board already see winter.
class WinterBoardTest : public BoardTest {
 protected:
  WinterBoardTest() : BoardTest({2026, 12, 3, 9, 0, 0}) {}
};

// Winter pictures follow the normal ones in the same bank. Level 2 is picture 1, and the 11 normal
// pictures of this age move it to 12.
TEST_F(WinterBoardTest, BuildingsMadeInWinterShowTheirWinterPicture) {
  Start(1);
  BuildingController* b = board->RentBuilding(2);
  EXPECT_EQ(b->GetTheme(), Theme::SantaVill);
  EXPECT_EQ(b->AgeSlot(1)->BankIndex(), 1 + 11);
}

// In age 5 the level 21 building carries a black hole and level 20 does not; in age 6 level 16
// carries a pyramid. The effect hangs under the building as a child, so it has to be removed on
// return, or the next building lent from that object would still show it.
TEST_F(BoardTest, WonderEffectsFollowTheAgeAndGoWithTheBuilding) {
  // Checks that the template loads at all, so a missing asset fails here and not as a missing
  // child further down.
  ASSERT_NE(engine->GetResources().LoadTemplate(EffectManager::kBlackholeTemplate), nullptr);
  Start(5);
  BuildingController* hole = board->RentBuilding(21);
  ASSERT_NE(hole, nullptr);
  EXPECT_TRUE(hole->HasBlackhole());
  ASSERT_NE(hole->Owner().Child("Blackhole"), nullptr);
  EXPECT_NEAR(hole->Owner().Child("Blackhole")->LocalPosition().y, 0.638f, 1e-5);
  hole->SetOnOffBlackhole(true);  // already attached: no second one
  int holes = 0;
  for (const auto& child : hole->Owner().Children()) holes += child->Name() == "Blackhole" ? 1 : 0;
  EXPECT_EQ(holes, 1);
  board->TurnInBuilding(*hole);
  // The flag drops at once, while the child object is looked for after a frame has run.
  EXPECT_FALSE(hole->HasBlackhole());
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(hole->Owner().Child("Blackhole"), nullptr);
  BuildingController* plain = board->RentBuilding(20);
  EXPECT_FALSE(plain->HasBlackhole());

  Rebuild(6);
  BuildingController* pyramid = board->RentBuilding(16);
  EXPECT_TRUE(pyramid->HasPyramid());
  ASSERT_NE(pyramid->CheckPyramid(), nullptr);
  EXPECT_NEAR(pyramid->CheckPyramid()->LocalPosition().y, -0.3f, 1e-5);
}

}  // namespace
}  // namespace glyphora::test
