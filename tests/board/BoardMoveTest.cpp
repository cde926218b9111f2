// Moves, merges, scoring, new buildings and the no-move test.
#include "BoardFixture.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/components/Text.h"

namespace glyphora::test {
namespace {

using Dir = Direction;
constexpr Dir kAllDirections[] = {Dir::Upper, Dir::Left, Dir::Right, Dir::Lower};

// Board tests that address tiles by direction and line, so that one expected result serves all
// four directions. GetTile takes (x, y): Upper moves towards the highest y and Right towards the
// highest x. Place fills x by x, so on the four by four board list index 4 * x + y is tile (x, y).
class MoveTest : public BoardTest {
 protected:
  // The tiles of one line, from the front tile the buildings move towards.
  std::vector<TileController*> Line(Dir dir, int line) const {
    const int last = board->GetMapSize() - 1;
    TileController* front = dir == Dir::Upper  ? board->GetTile(line, last)
                            : dir == Dir::Left ? board->GetTile(0, line)
                            : dir == Dir::Right ? board->GetTile(last, line)
                                                : board->GetTile(line, 0);
    std::vector<TileController*> tiles;
    // Steps away from the front one neighbour at a time; a null neighbour means the edge of the
    // board and ends the walk.
    for (TileController* t = front; t != nullptr; t = t->GetNearbyTile(OppositeDirection(dir))) tiles.push_back(t);
    return tiles;
  }

  // Empties the board, then rents buildings for one line, with entry 0 on the front tile. A 0
  // leaves its tile empty, and so does a list that is shorter than the line; it must not be longer
  // than the line.
  void PlaceLine(Dir dir, int line, const std::vector<int>& fromFront) {
    Place({});
    const std::vector<TileController*> tiles = Line(dir, line);
    for (std::size_t i = 0; i < fromFront.size(); ++i) {
      if (fromFront[i] == 0) continue;
      tiles[i]->SetBuilding(board->RentBuilding(fromFront[i]), true);
    }
  }

  // Reads a line in the same order as PlaceLine fills it, with 0 for an empty tile, so before and
  // after lists compare directly.
  std::vector<int> LineLevels(Dir dir, int line) const {
    std::vector<int> levels;
    for (TileController* t : Line(dir, line)) levels.push_back(t->GetBuilding() ? t->GetBuilding()->GetLevel() : 0);
    return levels;
  }
};

struct LineCase {
  const char* name;
  std::vector<int> before;  // from the front
  std::vector<int> after;
  // Points of the merges alone, in these cases five times the level of the merged pair for each
  // merge. The building that Respawn adds is not included.
  int mergePoints;
  bool moves;
};

TEST_F(MoveTest, LinesSlideAndMergeTowardsTheFrontInEveryDirection) {
  const int w = 9;  // Stone wonder
  // The lists hold for each direction because Line starts at the front. In {0, 2, 2, 3} the two 2s
  // merge into a 3 on the front tile and the old 3 only slides up behind it, which gives {3, 3, 0,
  // 0} and 2 * 5 = 10 points.
  const LineCase cases[] = {
      {"four equal pairs up", {2, 2, 2, 2}, {3, 3, 0, 0}, 20, true},
      {"a merged product does not merge again", {0, 2, 2, 3}, {3, 3, 0, 0}, 10, true},
      {"a merged product does not merge with the one ahead", {3, 2, 2, 0}, {3, 3, 0, 0}, 10, true},
      {"wonders never merge", {w, w, 0, 0}, {w, w, 0, 0}, 0, false},
      {"a wonder slides without merging", {0, w, w, 0}, {w, w, 0, 0}, 0, true},
      {"slide over gaps then merge", {2, 0, 0, 2}, {3, 0, 0, 0}, 10, true},
      {"three equal: the front pair merges", {4, 4, 4, 0}, {5, 4, 0, 0}, 20, true},
      {"nothing can move", {1, 2, 1, 2}, {1, 2, 1, 2}, 0, false},
      {"empty line", {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false},
  };
  Start(0);
  for (const LineCase& c : cases) {
    for (Dir dir : kAllDirections) {
      // The two outer lines of the four by four board.
      for (int line : {0, 3}) {
        SCOPED_TRACE(std::string(c.name) + ", direction " + std::to_string(static_cast<int>(dir)) + ", line " +
                     std::to_string(line));
        PlaceLine(dir, line, c.before);
        // The board is not restarted between cases, so only the difference in score is compared.
        const int score = board->GetCurrentScore();
        board->SetMoveCount(0);
        board->MoveTileDirection(dir);
        EXPECT_EQ(LineLevels(dir, line), c.after);
        EXPECT_EQ(board->GetMoveCount() > 0, c.moves);
        if (c.moves) {
          board->SetMoveCount(0);
          board->Respawn(2);
          // Respawn(2) adds one building, worth 2 * 2 = 4 points. For {2, 2, 2, 2} the difference
          // is 4 + 20 = 24.
          EXPECT_EQ(board->GetCurrentScore() - score, 2 * 2 + c.mergePoints);
        }
        engine->RunFrames(20, kFrame);
        ExpectInvariants();
      }
    }
  }
}

TEST_F(MoveTest, AMoveThatChangesNothingScoresAndRecordsNothing) {
  Start(0);
  // A full checkerboard of 1s and 2s: with no gap and no equal neighbours, none of the four moves
  // can change it.
  Place({1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1});
  const int states = board->GetPrevStateCount();
  board->SetMoveCount(0);
  for (Dir dir : kAllDirections) board->MoveTileDirection(dir);
  EXPECT_EQ(board->GetMoveCount(), 0);
  EXPECT_EQ(board->GetCurrentScore(), 0);
  // A move without effect must not add a saved state.
  EXPECT_EQ(board->GetPrevStateCount(), states);
  EXPECT_FALSE(board->CheckMovable(Dir::Upper));
  EXPECT_FALSE(board->CheckMovable(Dir::Left));
}

TEST_F(MoveTest, TheMoveCounterCountsSlidTilesAndMerges) {
  Start(0);
  PlaceLine(Dir::Lower, 1, {0, 0, 2, 2});  // the front 2 slides two tiles, the back 2 slides two and merges
  board->SetMoveCount(0);
  board->MoveTileDirection(Dir::Lower);
  // Each tile slid counts one and the merge counts one more, so the last step of the back 2, onto
  // the front tile, is the + 1.
  EXPECT_EQ(board->GetMoveCount(), 2 + 2 + 1);
}

TEST_F(MoveTest, CheckMovableSeesGapsAndEqualNeighboursOnBothAxes) {
  struct Case {
    const char* name;
    std::vector<int> levels;
    // Expected for Upper and Lower alike, since the answer is per axis. With the gap at (0, 0),
    // row 0 is already packed towards Upper, yet Upper is expected to be true.
    bool upperAxis;
    bool rightAxis;
  };
  const Case cases[] = {
      {"full, no pairs", {1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1}, false, false},
      {"a pair along a row", {1, 1, 3, 4, 2, 3, 4, 5, 1, 2, 3, 4, 2, 3, 4, 5}, true, false},
      {"a pair along a column", {1, 2, 3, 4, 1, 3, 4, 5, 2, 1, 2, 3, 3, 2, 1, 2}, false, true},
      {"two wonders side by side", {9, 9, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1}, false, false},
      {"one gap", {0, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1}, true, true},
  };
  Start(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.levels);
    EXPECT_EQ(board->CheckMovable(Dir::Upper), c.upperAxis);
    EXPECT_EQ(board->CheckMovable(Dir::Lower), c.upperAxis);
    EXPECT_EQ(board->CheckMovable(Dir::Left), c.rightAxis);
    EXPECT_EQ(board->CheckMovable(Dir::Right), c.rightAxis);
    EXPECT_FALSE(board->CheckMovable(Dir::None));
  }
}

TEST_F(MoveTest, RespawnReturnsMergedBuildingsBeforePlacingNewOnes) {
  Start(0);
  Place(std::vector<int>(16, 3));  // every tile taken: only the merges make room
  board->MoveTileDirection(Dir::Upper);
  EXPECT_EQ(board->GetLentBuildings().size(), 16u);  // merged-away buildings stay lent until Respawn
  EXPECT_TRUE(board->GetBuildingPool().empty());
  board->SetMoveCount(0);
  board->Respawn(2);
  // Each of the four lines merges two pairs, so 16 - 8 = 8 buildings remain and Respawn adds one.
  EXPECT_EQ(board->GetLentBuildings().size(), 9u);
  // 4 for the new building and 15 for each of the eight merges of level 3, 124 in all.
  EXPECT_EQ(board->GetCurrentScore(), 4 + 8 * 15);
  for (const BuildingController* b : board->GetLentBuildings()) EXPECT_FALSE(b->GetIsMerged());
  engine->RunFrames(20, kFrame);
  ExpectInvariants();
}

TEST_F(MoveTest, TheLargeBoardPlacesTwoBuildingsAfterAMove) {
  Start(5);
  std::vector<int> levels(25, 0);
  levels[0] = 3;
  Place(levels);
  board->MoveTileDirection(Dir::Upper);
  board->Respawn(1);
  // The moved building and two new ones.
  EXPECT_EQ(board->GetLentBuildings().size(), 3u);
  EXPECT_EQ(board->GetCurrentScore(), 2);  // only the first new building counts

  // One free tile: the second placement is skipped.
  std::vector<int> full(25, 0);
  // k = 0 gives 1, k = 1 and k = 5 give 2, and k = 6 gives 1 again, like a checkerboard.
  for (int k = 0; k < 25; ++k) full[static_cast<std::size_t>(k)] = 1 + (k % 5 + k / 5) % 2;  // no equal neighbours
  full[0] = 0;
  Place(full);
  // Drops what the earlier Respawn may have logged, so that the text found below comes from the
  // second one.
  platform::ClearLog();
  board->MoveTileDirection(Dir::Lower);  // row 0 shifts by one tile: (0, 4) is the only free tile
  board->Respawn(1);
  engine->RunFrames(20, kFrame);
  EXPECT_TRUE(platform::LogContains("No Empty"));
  ExpectInvariants();
}

TEST_F(MoveTest, MergesRaiseTheRecordAndFireTheRewardOnlyAboveTheStoredLevel) {
  Start(2);
  // The stored index is the level less one, so building a level 6 must raise it from 4 to 5.
  data->_playerStat._unlockBuildingIndex[2] = 4;  // record level 5
  data->SetNewBuildingLevel(5);
  PlaceLine(Dir::Upper, 0, {5, 5});
  board->MoveTileDirection(Dir::Upper);
  EXPECT_EQ(data->_playerStat._unlockBuildingIndex[2], 5);
  EXPECT_EQ(data->GetNewBuildingLevel(), 6);
  EXPECT_EQ(listener.rewardEffects, 1);
  EXPECT_EQ(listener.records, std::vector<int>{6});
  EXPECT_EQ(listener.infoButton, (std::vector<int>{6, 13, 0}));
  EXPECT_EQ(board->GetCurrentMaxLevel(), 6);
  EXPECT_FALSE(engine->Preferences().GetString("StageClearState", "").empty());  // the raised record was saved

  // Takes back the building that was merged away before the next line is placed.
  board->Respawn(1);
  PlaceLine(Dir::Upper, 0, {4, 4});  // level 5 is below the record: no effect
  board->MoveTileDirection(Dir::Upper);
  EXPECT_EQ(listener.rewardEffects, 1);
  board->Respawn(1);
  // Lowers the record to level 2, so that merging two 2s sets a new one with index 2.
  data->_playerStat._unlockBuildingIndex[2] = 1;
  data->SetNewBuildingLevel(2);
  PlaceLine(Dir::Upper, 0, {2, 2});  // a new record of level 3 carries no reward
  board->MoveTileDirection(Dir::Upper);
  EXPECT_EQ(listener.rewardEffects, 1);
  EXPECT_EQ(data->_playerStat._unlockBuildingIndex[2], 2);
}

TEST_F(MoveTest, EveryWonderIsCelebratedAndStoneMilestonesAreReported) {
  Start(0);
  // Level 9 is already the record here, so the wonders below are celebrated without a new record.
  data->_playerStat._unlockBuildingIndex[0] = 8;
  Place({8, 8, 0, 0, 8, 8, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0});
  board->MoveTileDirection(Dir::Upper);
  EXPECT_EQ(listener.wonders, 2);  // both rows built a wonder in one move
  // Two wonders of level 9 in one move give a single report.
  EXPECT_EQ(listener.events, std::vector<std::string>{"StoneAgeBuilding:9"});
  EXPECT_TRUE(platform::LogContains("selectedAgeIndex : 0"));
  engine->RunFrames(20, kFrame);
  EXPECT_TRUE(board->GetTile(0, 3)->GetBuilding()->GetLevel() == 9);
  // One sound for each merge: the two pairs of 8 and the pair of 2 in row 2.
  EXPECT_EQ(std::count(listener.sounds.begin(), listener.sounds.end(), "Sounds/SFX/match"), 3);
}

TEST_F(MoveTest, TheMergeSoundIsSilencedByTheSceneSetting) {
  Start(0);
  // With this value set to true the merge below must play nothing.
  board->Configure(nlohmann::json{{"isMergeSound", true}});
  PlaceLine(Dir::Upper, 0, {2, 2});
  board->MoveTileDirection(Dir::Upper);
  engine->RunFrames(20, kFrame);
  EXPECT_TRUE(listener.sounds.empty());
}

TEST_F(MoveTest, MovedBuildingsArriveAndShowTheirLevelAfterTheAnimation) {
  Start(0);
  PlaceLine(Dir::Right, 2, {0, 0, 3, 3});
  board->MoveTileDirection(Dir::Right);
  BuildingController* merged = board->GetTile(3, 2)->GetBuilding();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetLevel(), 4);
  EXPECT_EQ(merged->AgeSlot(0)->BankIndex(), 2);  // still drawn at level 3
  engine->RunSeconds(0.3f, kFrame);
  // The bank index is the drawn level less one, so the picture changes to level 4 only once the
  // animation has run.
  EXPECT_EQ(merged->AgeSlot(0)->BankIndex(), 3);
  const engine::Vec3 at = merged->Owner().LocalPosition();
  const engine::Vec3 tile = board->GetTile(3, 2)->Owner().LocalPosition();
  EXPECT_NEAR(at.x, tile.x, 1e-4);
  EXPECT_NEAR(at.y, tile.y, 1e-4);
  EXPECT_FLOAT_EQ(merged->Owner().LocalScale().x, 1.0f);
}

// The labels of "MergePointsCanvas" that are shown now, by text.
std::vector<std::string> ShownMergePoints(engine::SceneObject& scene) {
  std::vector<std::string> shown;
  engine::SceneObject* canvas = scene.Find("Board/MergePointsCanvas");
  // A canvas that does not exist counts as nothing shown.
  if (canvas == nullptr) return shown;
  for (const auto& child : canvas->Children()) {
    // A label waiting for destruction can still be in the child list, so it is left out like an
    // inactive one.
    if (!child->IsActiveSelf() || child->IsDestroyPending()) continue;
    if (engine::SceneObject* label = child->Find("Text")) shown.push_back(label->GetComponent<engine::Text>()->GetText());
  }
  return shown;
}

TEST_F(BoardTest, AMergeShowsItsPointsRisingForAMoment) {
  Start(2);
  std::vector<int> levels(16, 0);
  levels[0] = 3;  // (0, 0) and (0, 1): one merge of level 3, worth 15
  levels[1] = 3;
  levels[8] = 2;  // (2, 0) and (2, 1): one of level 2, worth 10
  levels[9] = 2;
  Place(levels);
  board->MoveTileDirection(Direction::Lower);
  EXPECT_TRUE(ShownMergePoints(*scene).empty()) << "the points show when the buildings meet";
  engine->RunFrames(12, kFrame);
  std::vector<std::string> shown = ShownMergePoints(*scene);
  // Sorted because the order of the labels is not part of what is tested.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"+10", "+15"}));
  engine->RunFrames(60, kFrame);
  EXPECT_TRUE(ShownMergePoints(*scene).empty()) << "gone after its rise";
}

}  // namespace
}  // namespace glyphora::test
