// The undo history, its stored texts and the continue offer of a stored game.
#include "BoardFixture.h"

namespace glyphora::test {
namespace {

using Dir = Direction;

// Writes one state the way the record stores it: {0, 2, 1} becomes "0-2-1". States are then joined
// with "/" by the callers.
std::string StateText(const std::vector<int>& levels) {
  std::string text;
  for (std::size_t i = 0; i < levels.size(); ++i) text += (i ? "-" : "") + std::to_string(levels[i]);
  return text;
}

// Builds a 4 x 4 board from pairs of row-major index and level, with the other tiles empty. {6, 2}
// puts a level 2 at row 1, column 2.
std::vector<int> Board16(std::initializer_list<std::pair<int, int>> cells) {
  std::vector<int> levels(16, 0);
  for (auto [k, level] : cells) levels[static_cast<std::size_t>(k)] = level;
  return levels;
}

// The first play opening is fixed, with level 2 at indices 6 and 14, so the text of the oldest
// state is known beforehand. Placing a level 1 earns no points, which is why both scores are 0.
TEST_F(BoardTest, TheStoredTextsListStatesAndScoresOldestFirst) {
  data->SetIsFirstPlay(true);
  Start(3);
  Place(Board16({{6, 2}, {14, 2}, {0, 1}}));
  // Place records nothing, so the second state has to be added by hand before the history is
  // written out.
  board->SaveCurrentBuildingState();
  board->SavePrevTileData();
  const std::string opening = StateText(Board16({{6, 2}, {14, 2}}));
  EXPECT_EQ(data->GetUndoData(), opening + "/" + StateText(Board16({{6, 2}, {14, 2}, {0, 1}})));
  EXPECT_EQ(data->GetPrevScoreData(), "0-0");
}

// The two states are the opening and the board after the respawn, and the scores show that this
// respawn earned 2 points. No save is called here; the pause alone has to cause it.
TEST_F(BoardTest, PausingTheAppWritesTheHistory) {
  Start(1);
  board->Respawn(1);
  engine->SetPaused(true);
  EXPECT_TRUE(platform::LogContains("Save Data"));
  EXPECT_EQ(data->GetUndoData(), StateText(board->GetPrevBuildingStates()[0]) + "/" + StateText(board->GetBoardLevels()));
  EXPECT_EQ(data->GetPrevScoreData(), "0-2");
}

// The opening and 30 respawns make 31 states, of which the newest 25 stay: recorded[5] to
// recorded[29]. After n undos the board shows recorded[29 - n], so the 24th undo reaches
// recorded[5] with one state left.
TEST_F(BoardTest, UndoStepsBackThroughTheLastTwentyFiveStates) {
  Start(2);
  board->UndoPlayBoard();  // only the opening is held: nothing to step back to
  EXPECT_EQ(board->GetPrevStateCount(), 1);
  std::vector<std::vector<int>> recorded;
  for (int i = 0; i < 30; ++i) {
    std::vector<int> levels(16, 0);
    // Tile and level both change from one round to the next (levels run from 3 to 10), so an undo
    // that stepped too far or not at all would show up as a different board.
    levels[static_cast<std::size_t>(i % 16)] = i % 8 + 3;
    Place(levels);
    board->Respawn(1);
    recorded.push_back(board->GetBoardLevels());
  }
  ASSERT_EQ(board->GetPrevStateCount(), 25);
  EXPECT_EQ(board->GetPrevScores().size(), 25u);
  const int score = board->GetCurrentScore();
  for (int undo = 1; undo <= 24; ++undo) {
    board->UndoPlayBoard();
    EXPECT_EQ(board->GetBoardLevels(), recorded[static_cast<std::size_t>(29 - undo)]) << "undo " << undo;
    EXPECT_EQ(board->GetPrevStateCount(), 25 - undo);
    // States and scores are parallel lists; a step back must shorten both, since a stored history
    // with unequal counts is refused.
    EXPECT_EQ(board->GetPrevScores().size(), board->GetPrevBuildingStates().size());
  }
  // One undo too many: the last state held is the one on the board, so nothing may change.
  board->UndoPlayBoard();
  EXPECT_EQ(board->GetBoardLevels(), recorded[5]);
  EXPECT_EQ(board->GetCurrentScore(), score);  // points earned stay
  ExpectInvariants();
}

// Tests that begin with a history already in the record. Store has to run before Start, because
// the history is read while the scene is being created.
class ContinueTest : public BoardTest {
 protected:
  // Writes the raw texts, with no check that states and scores match in number: states {1, 0} and
  // {2, 0} with scores {0, 4} become "1-0/2-0" and "0-4".
  void Store(const std::vector<std::vector<int>>& states, const std::vector<int>& scores) {
    std::string undo;
    for (std::size_t i = 0; i < states.size(); ++i) undo += (i ? "/" : "") + StateText(states[i]);
    std::string score;
    for (std::size_t i = 0; i < scores.size(); ++i) score += (i ? "-" : "") + std::to_string(scores[i]);
    data->SetUndoData(undo);
    data->SetPrevScoreData(score);
  }

  FakeContinueDialog dialog;
};

// The two runs of 0.4 s and 0.2 s bracket the half second: no offer after the first, exactly one
// after the second. Accepting brings back the newest state and its score, with the older state
// still there for an undo.
TEST_F(ContinueTest, AStoredGameIsOfferedHalfASecondAfterTheBoardIsBuilt) {
  PlayBoardController::SetContinueOfferDialog(&dialog);
  const std::vector<int> newest = Board16({{0, 5}, {5, 3}, {15, 1}});
  Store({Board16({{0, 4}, {5, 3}}), newest}, {12, 40});
  Start(2);
  EXPECT_TRUE(board->IsContinueOfferPending());
  EXPECT_EQ(board->GetLentBuildings().size(), 0u);  // no opening while the offer is open
  engine->RunSeconds(0.4f, kFrame);
  EXPECT_EQ(dialog.offers, 0);
  engine->RunSeconds(0.2f, kFrame);
  ASSERT_EQ(dialog.offers, 1);
  dialog.yes();
  EXPECT_FALSE(board->IsContinueOfferPending());
  EXPECT_EQ(board->GetBoardLevels(), newest);
  EXPECT_EQ(board->GetCurrentScore(), 40);
  EXPECT_EQ(listener.shownScore, 40);
  EXPECT_EQ(listener.items[0], 1);
  EXPECT_EQ(listener.items[1], 1);
  EXPECT_EQ(listener.items[2], 1);  // levels 1 and above 2 stand: the cleaner is offered
  EXPECT_EQ(board->GetPrevStateCount(), 2);
  // The restored level 5 does not count towards the current maximum, which stays at 0.
  EXPECT_EQ(board->GetCurrentMaxLevel(), 0);
  // Shows that the older stored state was loaded too and not just the newest board.
  board->UndoPlayBoard();
  EXPECT_EQ(board->GetBoardLevels(), Board16({{0, 4}, {5, 3}}));
  ExpectInvariants();
}

// Age 0 opens with level 2, so a stored level 1 is lifted to it. Index 7 is (1, 3) and holds the 1
// that becomes 2; index 3 is (0, 3) and keeps its 2.
TEST_F(ContinueTest, AStoneAgeGameContinuesLevelOneAsLevelTwo) {
  PlayBoardController::SetContinueOfferDialog(&dialog);
  Store({Board16({{3, 2}}), Board16({{3, 2}, {7, 1}})}, {0, 4});
  Start(0);
  engine->RunSeconds(0.6f, kFrame);
  ASSERT_EQ(dialog.offers, 1);
  dialog.yes();
  EXPECT_EQ(LevelAt(1, 3), 2);
  EXPECT_EQ(LevelAt(0, 3), 2);
}

// After the refusal the board holds the two level 1 buildings that open this age, and neither the
// stored score of 4 nor the stored states are left in the running game.
TEST_F(ContinueTest, DecliningStartsANewGameFromItsOpening) {
  PlayBoardController::SetContinueOfferDialog(&dialog);
  Store({Board16({{3, 2}}), Board16({{3, 2}, {7, 4}})}, {0, 4});
  Start(4);
  engine->RunSeconds(0.6f, kFrame);
  ASSERT_EQ(dialog.offers, 1);
  dialog.no();
  const std::vector<int> levels = board->GetBoardLevels();
  EXPECT_EQ(std::count(levels.begin(), levels.end(), 1), 2);
  EXPECT_EQ(board->GetPrevStateCount(), 1);
  EXPECT_EQ(board->GetCurrentScore(), 0);
  ExpectInvariants();
}

// The test keeps the callback of an offer that is still open, replaces the game underneath it, and
// then answers yes. The late answer must not overwrite the new game with the stored one.
TEST_F(ContinueTest, AnAnswerForARegeneratedBoardIsIgnored) {
  PlayBoardController::SetContinueOfferDialog(&dialog);
  Store({Board16({{3, 2}}), Board16({{3, 2}, {7, 4}})}, {0, 4});
  Start(4);
  engine->RunSeconds(0.6f, kFrame);
  ASSERT_EQ(dialog.offers, 1);
  board->RegenerateBoard(4);
  const std::vector<int> fresh = board->GetBoardLevels();
  dialog.yes();
  EXPECT_EQ(board->GetBoardLevels(), fresh);
  ExpectInvariants();
}

// No dialog is set here, so there is nobody to ask; after the same delay the newest stored state
// is loaded as if the player had agreed, and the log says so.
TEST_F(ContinueTest, WithoutADialogTheStoredGameIsContinued) {
  Store({Board16({{3, 2}}), Board16({{3, 2}, {7, 4}})}, {0, 4});
  Start(4);
  engine->RunSeconds(0.6f, kFrame);
  EXPECT_EQ(board->GetBoardLevels(), Board16({{3, 2}, {7, 4}}));
  EXPECT_TRUE(platform::LogContains("no dialog asks whether to continue"));
}

// Points past the largest score the record's int32 holds leave the score at that largest value:
// never negative, and stored as a number that reads back.
TEST_F(ContinueTest, TheScoreStopsAtItsLargestValue) {
  // The newest score is 7 points short of 2147483647, so the merges below pass the limit. The four
  // level 4 buildings fill row 0.
  Store({Board16({{0, 4}, {1, 4}}), Board16({{0, 4}, {1, 4}, {2, 4}, {3, 4}})}, {2147483600, 2147483640});
  Start(4);
  engine->RunSeconds(0.6f, kFrame);
  ASSERT_EQ(board->GetCurrentScore(), 2147483640);
  // Upper comes first because it runs along a row, where the four equal buildings stand side by
  // side and can merge.
  for (const Direction dir : {Direction::Upper, Direction::Left, Direction::Right, Direction::Lower}) {
    // A direction that would move nothing is skipped, so the test does not depend on where the
    // respawned buildings appear.
    if (!board->CheckMovable(dir)) continue;
    board->MoveTileDirection(dir);
    board->Respawn(1);
    engine->RunFrames(20, kFrame);
  }
  EXPECT_EQ(board->GetCurrentScore(), 2147483647);
  board->SavePrevTileData();
  const std::string stored = data->GetPrevScoreData();
  // The newest score stands behind the last separator. A negative score would bring its own minus
  // sign and leave "--" in the text, which reads back as an empty token and a positive number.
  EXPECT_EQ(stored.substr(stored.rfind('-') + 1), "2147483647") << stored;
  EXPECT_EQ(stored.find("--"), std::string::npos) << stored;
}

// Opening and two respawns make three states, and the undo leaves two, the fewest that lead to an
// offer. Had the undo shortened just one of the two lists, the counts would differ and the history
// would be refused.
TEST_F(ContinueTest, AGameSavedAfterAnUndoIsStillOffered) {
  Start(3);
  board->Respawn(1);
  board->Respawn(1);
  board->UndoPlayBoard();
  ASSERT_EQ(board->GetPrevStateCount(), 2);
  board->SavePrevTileData();
  // Start does not remove an old scene. It is destroyed here so that the next one is built from
  // the record, as after a restart of the game.
  engine->DestroyImmediate(*scene);
  PlayBoardController::SetContinueOfferDialog(&dialog);
  Start(3);
  engine->RunSeconds(0.6f, kFrame);
  EXPECT_EQ(dialog.offers, 1);
}

// One stored history that must be refused, with a piece of the log message that has to name the
// reason.
struct BadHistory {
  const char* name;
  std::string undo;
  std::string scores;
  const char* logged;
};

// Each history has one flaw beside an otherwise usable state, so the message shows which check
// refused it. The outcome is the same for all: no offer, a normal opening of two buildings, and
// both texts unchanged under their backup keys.
TEST_F(ContinueTest, UnusableStoredHistoriesStartAFreshGameAndAreKeptAside) {
  const std::string good = StateText(Board16({{0, 2}}));
  const BadHistory cases[] = {
      {"a level that is not a number", good + "/" + "1-x-2", "0-4", "not a decimal integer"},
      {"a score that is not a number", good + "/" + good, "0-4a", "not a decimal integer"},
      {"a number too large for an int", good + "/" + good, "0-99999999999", "not a decimal integer"},
      {"a state of the wrong size", good + "/" + "1-2-3", "0-4", "levels, not 16"},
      {"a 5 x 5 state on a 4 x 4 board", good + "/" + StateText(std::vector<int>(25, 1)), "0-4", "levels, not 16"},
      {"a level above the wonder", good + "/" + StateText(Board16({{0, 14}})), "0-4", "outside 0 ... 13"},
      {"an empty newest board", good + "/" + StateText(std::vector<int>(16, 0)), "0-4", "holds no building"},
      {"more states than scores", good + "/" + good + "/" + good, "0-4", "No Matching"},
  };
  PlayBoardController::SetContinueOfferDialog(&dialog);
  for (const BadHistory& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases expect the same message, so without this an earlier case could satisfy the log
    // check of a later one.
    platform::ClearLog();
    data->SetUndoData(c.undo);
    data->SetPrevScoreData(c.scores);
    if (scene != nullptr) engine->DestroyImmediate(*scene);
    Start(2);
    // Runs past the half second after which an offer would appear; checking sooner would prove
    // nothing.
    engine->RunSeconds(0.6f, kFrame);
    EXPECT_EQ(dialog.offers, 0);
    EXPECT_FALSE(board->IsContinueOfferPending());
    EXPECT_TRUE(platform::LogContains(c.logged));
    EXPECT_EQ(board->GetLentBuildings().size(), 2u);
    EXPECT_EQ(board->GetPrevStateCount(), 1);
    EXPECT_EQ(engine->Preferences().GetString("UndoData_Backup", ""), c.undo);
    EXPECT_EQ(engine->Preferences().GetString("PrevScoreData_Backup", ""), c.scores);
    ExpectInvariants();
  }
}

// An offer needs at least two states. The third pair looks longer but ends in a separator, and as
// empty tokens are skipped it also holds one state and one score.
TEST_F(ContinueTest, OneStoredStateOrNoneStartsANewGameWithoutAsking) {
  PlayBoardController::SetContinueOfferDialog(&dialog);
  for (const auto& [undo, scores] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {StateText(Board16({{0, 2}, {4, 3}})), "10"}, {StateText(Board16({{0, 2}})) + "/", "10-"}}) {
    data->SetUndoData(undo);
    data->SetPrevScoreData(scores);
    if (scene != nullptr) engine->DestroyImmediate(*scene);
    Start(1);
    engine->RunSeconds(0.6f, kFrame);
    EXPECT_EQ(dialog.offers, 0) << "stored \"" << undo << "\"";
    EXPECT_EQ(board->GetLentBuildings().size(), 2u);
  }
}

// Align and undo slide the buildings from where they stood to their tiles in a move's 0.1 s,
// instead of jumping there.
TEST_F(BoardTest, AlignAndUndoSlideTheBuildingsToTheirTiles) {
  Start(2);
  const auto at = [this](int row, int column) { return board->GetTile(row, column)->Owner().LocalPosition(); };
  // Compares x and y and leaves the depth out. The assertion returns from this lambda alone, so
  // the test goes on after a null building.
  const auto expectAt = [](const BuildingController* building, engine::Vec3 where, const char* when) {
    ASSERT_NE(building, nullptr) << when;
    const engine::Vec3 position = building->Owner().LocalPosition();
    EXPECT_NEAR(position.x, where.x, 1e-4f) << when;
    EXPECT_NEAR(position.y, where.y, 1e-4f) << when;
  };
  std::vector<int> two(16, 0);
  two[6] = 2;   // (1, 2)
  two[14] = 2;  // (3, 2)
  Place(two);
  // Gives the undo below a state to return to, as Place does not record the board.
  board->SaveCurrentBuildingState();
  board->MoveTileDirection(Direction::Left);  // both slide to (0, 2) and merge there
  engine->RunFrames(20, kFrame);
  // The respawn records the board after the move, which makes the saved board the previous state
  // that the undo goes back to.
  board->Respawn(1);
  ASSERT_EQ(LevelAt(0, 2), 3);

  board->UndoPlayBoard();
  // No frame has run since the undo: the tiles already hold their buildings, but both pictures
  // still stand where the merged building was.
  const BuildingController* first = board->GetTile(1, 2)->GetBuilding();
  const BuildingController* second = board->GetTile(3, 2)->GetBuilding();
  expectAt(first, at(0, 2), "undo: out of the merged building");
  expectAt(second, at(0, 2), "undo: out of the merged building");
  engine->RunFrames(9, kFrame);
  expectAt(first, at(1, 2), "undo: on its tile after 0.15 s");
  expectAt(second, at(3, 2), "undo: on its tile after 0.15 s");
  ExpectInvariants();

  board->SortBuilding();  // the two go to (3, 3) and (2, 3)
  const BuildingController* top = board->GetTile(3, 3)->GetBuilding();
  const BuildingController* next = board->GetTile(2, 3)->GetBuilding();
  ASSERT_NE(top, nullptr);
  ASSERT_NE(next, nullptr);
  // Both buildings are level 2, so the order between them is open and either may take the top
  // corner. What counts is that the same two objects are moved and not replaced.
  EXPECT_TRUE((top == first && next == second) || (top == second && next == first));
  expectAt(first, at(1, 2), "align: from where it stood");
  expectAt(second, at(3, 2), "align: from where it stood");
  engine->RunFrames(9, kFrame);
  expectAt(top, at(3, 3), "align: on its tile after 0.15 s");
  expectAt(next, at(2, 3), "align: on its tile after 0.15 s");
  ExpectInvariants();
}

}  // namespace
}  // namespace glyphora::test
