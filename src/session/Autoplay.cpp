/*
 * Plays whole games with a bot on the real session and board and compares the moves with a
 * separate simulation. Play installs its own HUD and continue dialog, starts the scene and runs
 * games in successive ages. PlayGame picks a move, Turn runs it frame by frame, and CheckMove
 * compares the board with the prediction. The first failure is printed and passed up as false,
 * which ends the run with result 1.
 */
#include "session/Autoplay.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardInvariants.h"
#include "board/PlayBoardController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "session/AutoplayBot.h"
#include "session/AutoplayContinueDialog.h"
#include "session/AutoplayHud.h"
#include "session/PlaySceneHud.h"
#include "session/PlaySceneManager.h"
#include "session/SessionComponents.h"

namespace glyphora {
namespace {

constexpr float kFrame = 0.05f;
// At 0.05 per tick, 200 frames give a turn 10 units of engine time, and the 40 start frames give
// 2.
constexpr int kMaxFramesPerTurn = 200;
constexpr int kStartFrames = 40;
constexpr long kMaxMovesPerGame = 200000;
constexpr std::array<const char*, Constants_Glyphora::_ageCount> kAgeNames{"Stone",  "Classical", "Medieval", "Industrial",
                                                                           "Global", "Space",     "Egypt",    "China"};

struct AgeSummary {
  int games = 0;
  long moves = 0;
  int bestScore = 0;
  int highestLevel = 0;
};

class AutoplayRun {
 public:
  AutoplayRun(engine::Engine& engine, std::ostream& out) : _engine(engine), _out(out) {}

  int Play(int games);

 private:
  bool Start();
  bool PlayGame(int ageIndex);
  bool Turn(Direction dir, long& moves, int& highest);
  bool CheckMove(const std::vector<int>& before, const SimulatedMove& expected, int ageIndex);
  bool Fail(const std::string& what);
  void PrintSummary(int games) const;
  // Dereferences without a test, as Session does, so outside Start both need Start to have
  // succeeded.
  PlayBoardController& Board() const { return *PlayBoardController::GetSharedInstance(); }
  PlaySceneManager& Session() const { return *PlaySceneManager::GetSharedInstance(); }
  int SelectedAge() const { return GameDataManager::GetSharedInstance()->_playerStat._selectedAgeIndex; }

  engine::Engine& _engine;
  std::ostream& _out;
  std::array<AgeSummary, Constants_Glyphora::_ageCount> _ages{};
  long _totalMoves = 0;
  int _gamesPlayed = 0;
};

// Returns false so that a caller can report and leave in one statement.
bool AutoplayRun::Fail(const std::string& what) {
  _out << "autoplay: " << what << "\n";
  return false;
}

bool AutoplayRun::Start() {
  if (PlaySceneManager::GetSharedInstance() == nullptr && BuildPlayScene(_engine) == nullptr) {
    return Fail("the play scene could not be built");
  }
  // The null test comes first because Board() dereferences the pointer. The loop also ends after
  // kStartFrames, which is why the conditions are checked again below.
  for (int i = 0; i < kStartFrames && (PlayBoardController::GetSharedInstance() == nullptr ||
                                       Board().GetMapSize() == 0 || Board().IsContinueOfferPending());
       ++i) {
    _engine.Tick(kFrame);
  }
  if (PlaySceneManager::GetSharedInstance() == nullptr || PlayBoardController::GetSharedInstance() == nullptr) {
    return Fail("the play scene has no session or no board");
  }
  if (Board().IsContinueOfferPending()) return Fail("the continue offer of the stored game was not answered");
  return true;
}

int AutoplayRun::Play(int games) {
  PlaySceneHud& previousHud = PlaySceneManager::Hud();
  ContinueOfferDialog* previousDialog = PlayBoardController::GetContinueOfferDialog();
  AutoplayHud hud(previousHud);
  AutoplayContinueDialog dialog;
  // Installed before Start, so the dialog is in place when the board offers to continue a stored
  // game.
  PlaySceneManager::SetHud(&hud);
  PlayBoardController::SetContinueOfferDialog(&dialog);
  bool ok = Start();
  for (int game = 0; ok && game < games; ++game) {
    // The first game uses the age already selected; each later one takes the next, and the
    // remainder wraps the last age back to 0.
    const int age = game == 0 ? SelectedAge() : (SelectedAge() + 1) % Constants_Glyphora::_ageCount;
    if (game > 0) Session().StartAge(age);
    ok = PlayGame(age);
  }
  // hud and dialog are locals, so the previous pointers must be back before they go out of scope.
  // A failed run comes through here too.
  PlaySceneManager::SetHud(&previousHud);
  PlayBoardController::SetContinueOfferDialog(previousDialog);
  PrintSummary(_gamesPlayed);
  return ok ? 0 : 1;
}

bool AutoplayRun::PlayGame(int ageIndex) {
  const int finishedBefore = Session().GetFinishedGameCount();
  long moves = 0;
  int highest = 0;
  // The session's count of finished games marks the end, so the loop does not judge for itself
  // whether a board is lost.
  while (Session().GetFinishedGameCount() == finishedBefore) {
    if (moves > kMaxMovesPerGame) return Fail("a game in age " + std::to_string(ageIndex) + " does not end");
    const std::vector<int> levels = Board().GetBoardLevels();
    highest = std::max(highest, *std::max_element(levels.begin(), levels.end()));
    const int size = Board().GetMapSize();
    const int wonder = Constants_Glyphora::WonderLevel(ageIndex);
    const Direction dir = AutoplayBot::Choose(levels, size, wonder);
    // Predicted from the levels before the swipe and without the newly placed buildings, which
    // CheckMove accounts for.
    const SimulatedMove expected = AutoplayBot::Simulate(levels, size, dir, wonder);
    if (!Turn(dir, moves, highest)) return false;
    // Must come before the next test: a turn without movement is legitimate if it ended the game.
    // The board of the final turn is not compared.
    if (Session().GetFinishedGameCount() != finishedBefore) break;
    if (!expected.moved) return Fail("no move changes the board, yet the game was not ended");
    if (!CheckMove(levels, expected, ageIndex)) return false;
  }
  // A failed game returns earlier, so its moves and score are missing from the summary.
  const PlaySceneManager::FinishedGame& result = Session().GetLastFinishedGame();
  AgeSummary& summary = _ages[static_cast<std::size_t>(ageIndex)];
  summary.games += 1;
  summary.moves += moves;
  summary.bestScore = std::max(summary.bestScore, result.score);
  summary.highestLevel = std::max({summary.highestLevel, highest, result.maxLevel});
  _totalMoves += moves;
  ++_gamesPlayed;
  return true;
}

bool AutoplayRun::Turn(Direction dir, long& moves, int& highest) {
  const int movesBefore = Session().GetMoveCount();
  Session().ProcessSwipe(dir);
  int frames = 0;
  while (Session().IsTurnRunning()) {
    if (++frames > kMaxFramesPerTurn) return Fail("a turn does not finish");
    _engine.Tick(kFrame);
  }
  // One more frame lets the moved buildings finish their own routines.
  _engine.Tick(kFrame);
  // Counts the move only if the session did; a swipe that changes nothing may leave its counter as
  // it was.
  if (Session().GetMoveCount() > movesBefore) ++moves;
  const std::vector<std::string> violations = CheckBoardInvariants(Board());
  // _totalMoves covers finished games only, so with 300 there and 12 in this game the message says
  // move 312.
  if (!violations.empty()) return Fail("after move " + std::to_string(_totalMoves + moves) + ": " + violations.front());
  const std::vector<int> levels = Board().GetBoardLevels();
  highest = std::max(highest, *std::max_element(levels.begin(), levels.end()));
  return true;
}

bool AutoplayRun::CheckMove(const std::vector<int>& before, const SimulatedMove& expected, int ageIndex) {
  const std::vector<int> after = Board().GetBoardLevels();
  if (after.size() != expected.levels.size()) return Fail("the board changed its size during a move");
  const int free = static_cast<int>(std::count(expected.levels.begin(), expected.levels.end(), 0));
  // A board of size 5 gets two new buildings and others one, but never more than there are free
  // cells: one free cell on a size 5 board means one.
  const int spawns = std::min(Board().GetMapSize() == 5 ? 2 : 1, free);
  int placed = 0;
  for (std::size_t k = 0; k < after.size(); ++k) {
    if (after[k] == expected.levels[k]) continue;
    // New buildings have level 2 in age 0, level 1 in age 1, and either level in the other ages.
    const bool spawnLevel = ageIndex == 0 ? after[k] == 2 : ageIndex == 1 ? after[k] == 1 : after[k] == 1 || after[k] == 2;
    // A difference is allowed only where the prediction has an empty cell. With 2 0 0 predicted, 2
    // 0 1 counts one new building, while 1 0 0 fails at cell 0.
    if (expected.levels[k] != 0 || !spawnLevel) {
      std::string board;
      for (int level : before) board += std::to_string(level) + " ";
      return Fail("the board differs from the rules at cell " + std::to_string(k) + " after a move from [ " + board + "]");
    }
    ++placed;
  }
  // Catches too few as well as too many, since missing buildings cause no difference in the loop.
  if (placed != spawns) return Fail(std::to_string(placed) + " new buildings after a move, expected " + std::to_string(spawns));
  return true;
}

void AutoplayRun::PrintSummary(int games) const {
  int best = 0;
  for (const AgeSummary& age : _ages) best = std::max(best, age.bestScore);
  _out << "autoplay: " << games << " games, " << _totalMoves << " moves, best score " << best << "\n";
  // Ages that were not played are listed too, with zeros.
  for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
    const AgeSummary& summary = _ages[static_cast<std::size_t>(age)];
    _out << "  age " << age << " " << kAgeNames[static_cast<std::size_t>(age)] << ": " << summary.games << " games, "
         << summary.moves << " moves, best score " << summary.bestScore << ", highest level " << summary.highestLevel
         << " of " << Constants_Glyphora::WonderLevel(age) << "\n";
  }
}

}  // namespace

int RunAutoplay(engine::Engine& engine, int games, std::ostream& out) {
  AutoplayRun run(engine, out);
  return run.Play(games);
}

}  // namespace glyphora
