// Swipes, arrow keys and the swipe lock driving the turn routine of the real play scene.
#include <utility>
#include <vector>

#include "SessionFixture.h"

namespace glyphora::test {
namespace {

using Dir = Direction;
constexpr float kCx = 375;
constexpr float kCy = 667;

struct SwipeCase {
  const char* name;
  float dx, dy;  // screen pixels, y down
  int row, column;  // where the building from (1, 1) ends
};

TEST_F(SessionTest, EachScreenDiagonalMovesTheBoardAfterTheSettleTime) {
  const SwipeCase cases[] = {
      {"up-left is Upper", -1, -1, 1, 3},
      {"down-left is Left", -1, 1, 0, 1},
      {"up-right is Right", 1, -1, 3, 1},
      {"down-right is Lower", 1, 1, 1, 0},
  };
  Open();
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine->RunSeconds(0.3f, kFrame);
    Place(OneBuilding(1, 1, 2));
    const int states = board->GetPrevStateCount();
    Swipe(kCx, kCy, {{kCx + c.dx * 30, kCy + c.dy * 30}, {kCx + c.dx * 60, kCy + c.dy * 60}});
    ASSERT_NE(board->GetTile(c.row, c.column)->GetBuilding(), nullptr);
    EXPECT_EQ(board->GetTile(c.row, c.column)->GetBuilding()->GetLevel(), 2);
    EXPECT_EQ(BuildingCount(), 1);  // the new building comes after the settle time
    EXPECT_EQ(board->GetPrevStateCount(), states);
    engine->RunSeconds(0.1f, kFrame);
    EXPECT_EQ(BuildingCount(), 1);
    engine->RunSeconds(0.1f, kFrame);
    EXPECT_EQ(BuildingCount(), 2);
    EXPECT_EQ(board->GetPrevStateCount(), states + 1);
    EXPECT_EQ(hud.score, 4);
    EXPECT_TRUE(session->GetIsInputEnable());
    ExpectInvariants();
    board->RegenerateBoard(0);
  }
  EXPECT_NE(std::find(services.sounds.begin(), services.sounds.end(), "Sounds/SFX/move"), services.sounds.end());
}

TEST_F(SessionTest, ArrowKeysMoveTheBoard) {
  const std::pair<platform::Key, std::pair<int, int>> cases[] = {
      {platform::Key::Up, {1, 3}}, {platform::Key::Left, {0, 1}}, {platform::Key::Right, {3, 1}}, {platform::Key::Down, {1, 0}}};
  Open();
  for (const auto& [key, at] : cases) {
    Place(OneBuilding(1, 1, 2));
    Key(key);
    EXPECT_NE(board->GetTile(at.first, at.second)->GetBuilding(), nullptr) << "key " << static_cast<int>(key);
    engine->RunSeconds(0.3f, kFrame);
    EXPECT_EQ(BuildingCount(), 2);
  }
}

struct DragCase {
  const char* name;
  std::vector<std::pair<float, float>> path;  // pointer positions after the press, relative, screen pixels (y down)
  Dir expected;                                // Dir::None: the board does not move
};

// Where the building from (1, 1) ends for each direction.
std::pair<int, int> EndOf(Dir dir) {
  switch (dir) {
    case Dir::Upper: return {1, 3};
    case Dir::Left: return {0, 1};
    case Dir::Right: return {3, 1};
    case Dir::Lower: return {1, 0};
    default: return {1, 1};
  }
}

TEST_F(SessionTest, ASwipeTakesItsDirectionFromTheWholeDragOnceItPassesFiftyPixels) {
  const DragCase cases[] = {
      {"42 pixels is not yet a swipe", {{-30, -30}}, Dir::None},
      {"exactly 50 pixels is not yet a swipe", {{30, -40}}, Dir::None},
      {"one long step", {{60, 60}}, Dir::Lower},
      {"up-right whose crossing step wobbles 2 px down", {{20, -20}, {35, -35}, {37, -34}}, Dir::Right},
      {"up-right whose crossing step is exactly horizontal", {{20, -20}, {35, -35}, {37, -35}}, Dir::Right},
      {"down-left hooked up at the end", {{-20, 20}, {-35, 35}, {-41, 33}}, Dir::Left},
      {"up-left hooked right at the end", {{-20, -20}, {-30, -40}, {-28, -44}}, Dir::Upper},
      {"down-right with a wobble on every step", {{10, 12}, {22, 20}, {30, 32}, {42, 40}}, Dir::Lower},
      {"exactly vertical does nothing", {{0, -60}, {0, -80}}, Dir::None},
      {"exactly horizontal stays open, then leans up-left", {{-60, 0}, {-70, -1}}, Dir::Upper},
      {"one turn per swipe: the rest of the stroke is ignored", {{40, -40}, {10, 40}, {-60, 60}}, Dir::Right},
  };
  Open();
  using Type = platform::InputEvent::Type;
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place(OneBuilding(1, 1, 2));
    const int states = board->GetPrevStateCount();
    Pointer(Type::PointerDown, kCx, kCy);
    engine->RunFrames(1, kFrame);
    for (const auto& [x, y] : c.path) {
      Pointer(Type::PointerMove, kCx + x, kCy + y);
      engine->RunFrames(1, kFrame);
    }
    Pointer(Type::PointerUp, kCx + c.path.back().first, kCy + c.path.back().second);
    engine->RunSeconds(0.3f, kFrame);
    const auto [row, column] = EndOf(c.expected);
    EXPECT_EQ(board->GetBoardLevels()[static_cast<std::size_t>(row * board->GetMapSize() + column)], 2);
    EXPECT_EQ(board->GetPrevStateCount(), states + (c.expected == Dir::None ? 0 : 1)) << "one turn at most";
    EXPECT_TRUE(session->GetIsInputEnable());
    board->RegenerateBoard(0);
  }
}

TEST_F(SessionTest, SwipesAreLockedDuringATurnButArrowKeysAreNot) {
  Open();
  Place(OneBuilding(1, 1, 2));
  Swipe(kCx, kCy, {{kCx - 60, kCy - 60}});  // Upper: to (1, 3)
  EXPECT_FALSE(session->GetIsInputEnable());
  Swipe(kCx, kCy, {{kCx + 60, kCy + 60}});  // Lower, ignored while the turn settles
  EXPECT_NE(board->GetTile(1, 3)->GetBuilding(), nullptr);
  Key(platform::Key::Left);  // keys do not consult the lock
  EXPECT_NE(board->GetTile(0, 3)->GetBuilding(), nullptr);
  engine->RunSeconds(0.3f, kFrame);
  EXPECT_TRUE(session->GetIsInputEnable());
  EXPECT_EQ(board->GetPrevStateCount(), 3);
  ExpectInvariants();
}

// A key pressed while the turn before it settles moves the board before that turn's new
// building comes; when that building then fills the last free tile, the later turn has nothing
// to place. It must not leave a second, equal step (an undo that spends an item and changes
// nothing) nor score a building that never came.
TEST_F(SessionTest, AKeyDuringTheSettleOnABoardThatFillsUpLeavesNoEmptyStep) {
  Open();
  // Row-major, no two neighbours equal; one free tile at (0, 0).
  Place({0, 3, 4, 5,  //
         6, 7, 8, 2,  //
         2, 3, 4, 5,  //
         6, 7, 8, 2});
  const int states = board->GetPrevStateCount();
  const int score = board->GetCurrentScore();
  Key(platform::Key::Left);  // column 0 slides to row 0, freeing (3, 0)
  Key(platform::Key::Down);  // row 3 slides to column 0, freeing (3, 3), before the first spawn
  engine->RunSeconds(0.3f, kFrame);
  ASSERT_EQ(BuildingCount(), 16);
  EXPECT_EQ(board->GetPrevStateCount(), states + 1);
  EXPECT_EQ(board->GetCurrentScore(), score + 4) << "one level-2 building came";
  const std::vector<int> full = board->GetBoardLevels();
  ASSERT_TRUE(board->CanUndo());
  board->UndoPlayBoard();
  EXPECT_NE(board->GetBoardLevels(), full) << "the undo steps back";
  ExpectInvariants();
}

TEST_F(SessionTest, ThePadKeepsSwipesLocked) {
  Open({.controller = PlaySceneManager::kPadControl});
  EXPECT_EQ(hud.padVisible, 1);
  EXPECT_FALSE(session->GetIsInputEnable());
  Place(OneBuilding(1, 1, 2));
  Swipe(kCx, kCy, {{kCx - 60, kCy - 60}});
  EXPECT_NE(board->GetTile(1, 1)->GetBuilding(), nullptr);
  session->ProcessSwipe(Dir::Upper);  // a pad press
  EXPECT_NE(board->GetTile(1, 3)->GetBuilding(), nullptr);
  engine->RunSeconds(0.3f, kFrame);
  EXPECT_FALSE(session->GetIsInputEnable());
}

TEST_F(SessionTest, AControlTypeNeverChosenPlaysBySwipe) {
  Open({.controller = 0});
  EXPECT_EQ(hud.padVisible, 0);
  Place(OneBuilding(1, 1, 2));
  Swipe(kCx, kCy, {{kCx - 60, kCy - 60}});
  engine->RunSeconds(0.3f, kFrame);
  EXPECT_TRUE(session->GetIsInputEnable());
}

TEST_F(SessionTest, TheMagicWandRaisesTheChosenBuilding) {
  Open({.age = 2});
  data->_playerStat._unlockBuildingIndex[2] = 5;
  data->_playerStat._levelUpItemCount = 2;
  Place(OneBuilding(2, 1, 3));
  session->SetOnOffEvolveMode(true);
  board->SetOnOffPlusItemBoard(true);
  EXPECT_EQ(hud.levelUpState, 1);
  const engine::Vec2 screen = engine->ScreenSize();
  auto tap = [&](int row, int column) {
    const engine::Vec2 at = engine->MainCamera().WorldToScreen(board->GetTile(row, column)->Owner().WorldPosition(), screen);
    Pointer(platform::InputEvent::Type::PointerDown, at.x, at.y);
    engine->RunFrames(1, kFrame);
    Pointer(platform::InputEvent::Type::PointerUp, at.x, at.y);
    engine->RunFrames(1, kFrame);
  };
  const int states = board->GetPrevStateCount();
  tap(0, 0);  // an empty tile: nothing, the wand stays
  EXPECT_TRUE(session->GetIsEvolveMode());
  tap(2, 1);
  EXPECT_FALSE(session->GetIsEvolveMode());
  EXPECT_EQ(board->GetTile(2, 1)->GetBuilding()->GetLevel(), 4);
  EXPECT_EQ(board->GetPrevStateCount(), states + 1);
  EXPECT_EQ(data->_playerStat._levelUpItemCount, 1);
  EXPECT_EQ(hud.itemCounts[1], 1);
  EXPECT_EQ(hud.levelUpState, 0);
  EXPECT_NE(std::find(services.sounds.begin(), services.sounds.end(), "Sounds/SFX/stick"), services.sounds.end());
}

}  // namespace
}  // namespace glyphora::test
