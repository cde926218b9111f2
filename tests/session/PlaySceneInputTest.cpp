// Swipes, arrow keys and the swipe lock driving the turn routine of the real play scene.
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

TEST_F(SessionTest, ASwipeWaitsForFiftyPixelsAndReadsOnlyTheLastDragStep) {
  Open();
  Place(OneBuilding(1, 1, 2));
  using Type = platform::InputEvent::Type;
  Pointer(Type::PointerDown, kCx, kCy);
  Pointer(Type::PointerMove, kCx - 30, kCy - 30);  // 42 pixels: not yet a swipe
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(board->GetTile(1, 1)->GetBuilding()->GetLevel(), 2);
  Pointer(Type::PointerMove, kCx - 90, kCy - 30);  // far enough, but the step is horizontal
  engine->RunFrames(1, kFrame);
  EXPECT_NE(board->GetTile(1, 1)->GetBuilding(), nullptr);
  Pointer(Type::PointerMove, kCx - 100, kCy + 10);  // the last step points down-left: Left
  engine->RunFrames(1, kFrame);
  EXPECT_NE(board->GetTile(0, 1)->GetBuilding(), nullptr);
  Pointer(Type::PointerUp, kCx - 100, kCy + 10);
  engine->RunFrames(1, kFrame);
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
