// The cleaner, the magic wand, the align action and whole-board reshaping.
#include "board/EffectManager.h"
#include "engine/components/SpriteRenderer.h"
#include "BoardFixture.h"

namespace glyphora::test {
namespace {

using Dir = Direction;

// Takes pairs of row-major index and level; the unnamed namespace keeps this helper apart from the
// one of the same name in the history tests.
std::vector<int> Board16(std::initializer_list<std::pair<int, int>> cells) {
  std::vector<int> levels(16, 0);
  for (auto [k, level] : cells) levels[static_cast<std::size_t>(k)] = level;
  return levels;
}

// Two conditions must hold together: a level 1 or 2 to remove, and something above level 2 that
// remains. The cases break the second, neither, the first, and both.
TEST_F(BoardTest, TheCleanerIsOfferedOnlyWhenItLeavesSomethingAndRemovesSomething) {
  struct Case {
    const char* name;
    std::vector<int> levels;
    bool offered;
  };
  const Case cases[] = {
      {"only levels 1 and 2", Board16({{0, 1}, {1, 2}, {5, 1}}), false},
      {"a level 3 among them", Board16({{0, 1}, {1, 2}, {5, 3}}), true},
      {"no level 1 or 2", Board16({{0, 3}, {1, 4}}), false},
      {"an empty board", Board16({}), false},
  };
  Start(0);
  for (const Case& c : cases) {
    Place(c.levels);
    EXPECT_EQ(board->CheckPossibleClearItem(), c.offered) << c.name;
  }
}

// Three of the four buildings go and the level 3 stays on its tile. The result is added to the
// history as one more state, and removing buildings earns no points.
TEST_F(BoardTest, TheCleanerRemovesLevelsOneAndTwoAndRecordsTheBoard) {
  Start(0);
  Place(Board16({{0, 1}, {1, 2}, {5, 3}, {9, 2}}));
  const int states = board->GetPrevStateCount();
  board->ClearLevel1_Level2();
  EXPECT_EQ(board->GetBoardLevels(), Board16({{5, 3}}));
  EXPECT_EQ(board->GetPrevStateCount(), states + 1);
  EXPECT_EQ(board->GetCurrentScore(), 0);
  ExpectInvariants();
}

// A level may be raised when it is below the record and at least two below the wonder. With record
// 12 and wonder 21, level 11 passes and 12 does not. In the last case the record is 9, so level 8
// is below it, but one more step would make it the wonder.
TEST_F(BoardTest, TheWandRaisesOnlyBuildingsBelowTheRecordAndTwoBelowTheWonder) {
  struct Case {
    int age;
    int recordLevel;
    std::vector<int> raisable;
    std::vector<int> notRaisable;
  };
  const Case cases[] = {
      {5, 12, {1, 6, 11}, {12, 13, 20, 21}},  // Space: wonder 21, record 12
      {0, 2, {1}, {2, 3}},
      {0, 9, {1, 7}, {8, 9}},                 // never raised into the wonder
  };
  for (const Case& c : cases) {
    Rebuild(c.age);
    // The record is kept as an index from zero, so record level 12 is stored as 11.
    data->_playerStat._unlockBuildingIndex[static_cast<std::size_t>(c.age)] = c.recordLevel - 1;
    for (int level : c.raisable) {
      BuildingController* b = board->RentBuilding(level);
      EXPECT_TRUE(board->CanRaiseWithWand(*b)) << "age " << c.age << " level " << level;
      // Handed back at once, so the stock is not used up and the building never has to stand on a
      // tile.
      board->TurnInBuilding(*b);
    }
    for (int level : c.notRaisable) {
      BuildingController* b = board->RentBuilding(level);
      EXPECT_FALSE(board->CanRaiseWithWand(*b)) << "age " << c.age << " level " << level;
      board->TurnInBuilding(*b);
    }
  }
}

TEST_F(BoardTest, TheWandMarkingGreysWhatCannotBeChosen) {
  Start(0);
  // Index 4 means record level 5: the level 2 can still be raised, while the level 5 already
  // stands at the record.
  data->_playerStat._unlockBuildingIndex[0] = 4;
  Place(Board16({{0, 2}, {1, 5}}));
  board->SetOnOffPlusItemBoard(true);
  // Reads the red channel as the brightness, 1.0 for normal and 0.5 for greyed. For buildings the
  // test reads green.
  auto tileColour = [&](int row, int column) {
    return board->GetTile(row, column)->Owner().GetComponent<engine::SpriteRenderer>()->GetColor().r;
  };
  EXPECT_FLOAT_EQ(tileColour(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(tileColour(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(tileColour(3, 3), 0.5f);  // empty
  EXPECT_FLOAT_EQ(board->GetTile(0, 1)->GetBuilding()->AgeSlot(0)->GetColor().g, 0.5f);
  board->SetOnOffPlusItemBoard(false);
  EXPECT_FLOAT_EQ(tileColour(0, 1), 1.0f);
  EXPECT_FLOAT_EQ(tileColour(3, 3), 1.0f);
  EXPECT_FLOAT_EQ(board->GetTile(0, 1)->GetBuilding()->AgeSlot(0)->GetColor().g, 1.0f);
}

// The path starts at (3, 3), runs down column 3 to row 0, steps to column 2 and comes back up,
// turning at each end so that neighbours on the path also touch on the board.
TEST_F(BoardTest, AligningFillsTheSnakeFromTheTopCornerHighestFirst) {
  Start(2);
  std::vector<int> full(16);
  // Gives levels 1 to 12 and then 1 to 4 again, so the order also has to cope with equal levels.
  for (int k = 0; k < 16; ++k) full[static_cast<std::size_t>(k)] = k % 12 + 1;
  Place(full);
  board->SortBuilding();
  const std::pair<int, int> snake[] = {{3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {1, 2}, {2, 2}, {3, 2},
                                       {3, 1}, {2, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}};
  // Above all levels placed here, so the first comparison passes.
  int previous = 100;
  for (const auto& [row, column] : snake) {
    const int level = LevelAt(row, column);
    EXPECT_LE(level, previous) << "tile " << row << "," << column;
    previous = level;
  }
  EXPECT_EQ(LevelAt(3, 3), 12);
  engine->RunFrames(20, kFrame);
  ExpectInvariants();

  // With fewer buildings than tiles, the path is filled from its start without gaps: 6 at (3, 3),
  // 5 at (2, 3) and 4 at (1, 3), which are indices 15, 11 and 7.
  Place(Board16({{0, 4}, {7, 6}, {12, 5}}));
  board->SortBuilding();
  EXPECT_EQ(board->GetBoardLevels(), Board16({{15, 6}, {11, 5}, {7, 4}}));
  ExpectInvariants();
}

// Ages 5 and 4 both use a 5 x 5 board, so the tile objects can stay. Comparing the address of one
// tile before and after shows that it was reused and not rebuilt.
TEST_F(BoardTest, RegeneratingKeepsTheBoardAndStartsANewGameOfTheAge) {
  Start(5);
  // Removes the opening, which leaves the whole stock free for the steps below.
  Place(std::vector<int>(25, 0));
  board->RentBuilding(21);  // a wonder with its black hole, lent but not placed
  // Gives the old game a score and a second state, so that the resets checked below have something
  // to clear.
  board->Respawn(1);
  engine::SceneObject* tile = &board->GetTile(4, 4)->Owner();
  board->RegenerateBoard(4);
  EXPECT_EQ(board->GetMapSize(), 5);
  EXPECT_EQ(&board->GetTile(4, 4)->Owner(), tile);
  EXPECT_EQ(board->GetCurrentScore(), 0);
  EXPECT_EQ(board->GetCurrentMaxLevel(), 0);
  EXPECT_EQ(board->GetPrevStateCount(), 1);
  const std::vector<int> levels = board->GetBoardLevels();
  EXPECT_EQ(std::count(levels.begin(), levels.end(), 1), 2);
  // The wonder above stood on no tile, so clearing the tiles alone would not bring it back. The
  // pool must have taken on the new age and have no black hole left.
  for (const BuildingController* b : board->GetBuildingPool()) {
    EXPECT_EQ(b->GetAge(), 4);
    EXPECT_FALSE(b->HasBlackhole());
  }
  ExpectInvariants();
}

// Tiles and buildings hang on separate anchors that have to move together, or the buildings would
// slide off their tiles. Each slide is over within 0.4 s.
TEST_F(BoardTest, TheBoardSlidesAsideAndBack) {
  Start(0);
  board->SetOnOffAgeSelectMode(true);
  engine->RunSeconds(0.4f, kFrame);
  EXPECT_NEAR(board->GetTileAnchor()->LocalPosition().x, -4.06f, 1e-4);
  EXPECT_NEAR(board->GetBuildingAnchor()->LocalPosition().x, -4.06f, 1e-4);
  board->SetOnOffAgeSelectMode(false);
  engine->RunSeconds(0.4f, kFrame);
  EXPECT_NEAR(board->GetTileAnchor()->LocalPosition().x, 0.0f, 1e-4);
}

// The firework starts with a delay: nothing after 0.2 s, present after 0.4 s, and gone again after
// 7.6 s in all.
TEST_F(BoardTest, TheEndOfGameFireworkComesAndGoes) {
  Start(0);
  board->PlayClearAction();
  engine->RunSeconds(0.2f, kFrame);
  EXPECT_EQ(engine->Find("Fireworks"), nullptr);
  engine->RunSeconds(0.2f, kFrame);
  EXPECT_NE(engine->Find("Fireworks"), nullptr);
  engine->RunSeconds(7.2f, kFrame);
  EXPECT_EQ(engine->Find("Fireworks"), nullptr);
}

}  // namespace
}  // namespace glyphora::test
