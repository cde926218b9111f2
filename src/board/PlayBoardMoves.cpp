// Moves, merges and scoring of PlayBoardController.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardListener.h"
#include "board/BuildingController.h"
#include "board/PlayBoardController.h"
#include "board/TileController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

constexpr int kSpawnPointsPerLevel = 2;
constexpr int kLargeBoardSize = 5;
constexpr int kStoneAge = 0;
constexpr int kFirstRewardRecordIndex = 3;

// The score stops at the largest value its stored int32 holds instead of wrapping negative.
int AddPoints(int score, int points) {
  // Adding in 64 bits keeps the sum itself from overflowing before it is compared with the limit.
  const std::int64_t sum = static_cast<std::int64_t>(score) + points;
  return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
}

bool IsStoneMilestone(int level) { return level == 3 || level == 5 || level == 7 || level == 9; }

int LevelOf(const TileController* tile) {
  const BuildingController* building = tile->GetBuilding();
  return building != nullptr ? building->GetLevel() : 0;
}

}  // namespace

TileController* PlayBoardController::FrontTile(Direction dir, int line) const {
  const int last = _mapSize - 1;
  switch (dir) {
    case Direction::Upper: return GetTile(line, last);
    case Direction::Left: return GetTile(0, line);
    case Direction::Right: return GetTile(last, line);
    case Direction::Lower: return GetTile(line, 0);
    case Direction::None: break;
  }
  return nullptr;
}

void PlayBoardController::MoveTileDirection(Direction dir) {
  if (dir == Direction::None) return;
  for (int line = 0; line < _mapSize; ++line) MoveTile(dir, FrontTile(dir, line));
}

// Moves one line. With levels 1, 1, 2 moving left, the second building merges into the first and
// becomes a 2. The third stops beside it, because a building merged in this turn does not merge
// again, and the line ends as 2, 2.
void PlayBoardController::MoveTile(Direction dir, TileController* tile) {
  const Direction back = OppositeDirection(dir);
  const int wonderLevel = WonderLevelOfSelectedAge();
  // From the front backwards, so the buildings ahead have settled before those behind them.
  for (TileController* t = tile; t != nullptr; t = t->GetNearbyTile(back)) {
    BuildingController* building = t->GetBuilding();
    if (building == nullptr) continue;
    bool merged = false;
    for (TileController* next = t->GetNearbyTile(dir); next != nullptr; next = next->GetNearbyTile(dir)) {
      BuildingController* partner = next->GetBuilding();
      if (partner == nullptr) {
        ++_moveCount;
        // The walk goes on, so the farthest free tile reached replaces the nearer ones as target.
        building->SetTargetTile(next);
        continue;
      }
      const int level = building->GetLevel();
      if (level <= 0 || level != partner->GetLevel() || level >= wonderLevel || building->GetIsMerged() ||
          partner->GetIsMerged()) {
        break;
      }
      ++_moveCount;
      building->SetIsMerged(true);
      // Uses the level from before the raise: two level 3 buildings earn three times
      // kMergePointsPerLevel.
      _matchingScore += kMergePointsPerLevel * level;
      PlusOneLevel(*building);
      building->SetTargetTile(next);
      // The partner leaves the board: still lent, on no tile, returned by Respawn.
      partner->SetLevel(0);
      merged = true;
    }
    TileController* target = building->GetTargetTile();
    // No target means the building did not move. This relies on Respawn having reset the targets
    // of the turn before.
    if (target == nullptr) continue;
    t->SetBuilding(nullptr, false);
    target->SetBuilding(building, false);
    building->StartTransfer(target->Owner().LocalPosition(), merged, _isMergeSound);
  }
}

// Raises the building by one level and reports what that sets off: the record, a finished wonder,
// the info button and the reward effect.
void PlayBoardController::PlusOneLevel(BuildingController& building) {
  PlayerStatistics& record = Record();
  const int age = record._selectedAgeIndex;
  const int wonderLevel = Constants_Glyphora::WonderLevel(age);
  building.SetLevel(building.GetLevel() + 1);
  const int level = building.GetLevel();
  RaiseRecord(level);
  BoardListener& listener = Listener();
  // Reaching a level for the first time in this game may send the stone-age event. A wonder is
  // reported in both branches, so a second one in the same game counts too.
  if (_currentMaxLevel < level) {
    _currentMaxLevel = level;
    if (level == wonderLevel) listener.OnWonderBuilt(building);
    if (age == kStoneAge && IsStoneMilestone(level)) listener.SendAnalyticsEvent("StoneAgeBuilding", "Level", std::to_string(level));
  } else if (level == wonderLevel) {
    platform::LogInfo("selectedAgeIndex : " + std::to_string(age));
    listener.OnWonderBuilt(building);
  }
  // Read after RaiseRecord, so a record set by this very merge is taken into account.
  const int recordIndex = record._unlockBuildingIndex[static_cast<std::size_t>(age)];
  listener.SetBuildingInfoButton(recordIndex + 1, wonderLevel, listener.GetNewBuildingCount(age));
  GameDataManager& data = Data();
  const int shownLevel = data.GetNewBuildingLevel();
  // With a record index of 4 and a shown level of 4, a new level 5 building starts the effect and
  // 5 is stored. The next level 5 building fails the test 5 < 5, so the reward comes once per
  // level.
  if (recordIndex >= kFirstRewardRecordIndex && shownLevel < level && recordIndex < level) {
    platform::LogInfo(std::to_string(level) + " - " + std::to_string(shownLevel));
    data.SetNewBuildingLevel(level);
    listener.StartRewardFX(building.Owner());
  }
}

// Opposite directions give the same answer, since each line is walked along one axis only. On a
// board with at least two tiles a side, false means that every line is full and holds no equal
// neighbours below the wonder level.
bool PlayBoardController::CheckMovable(Direction dir) const {
  Direction axis = Direction::None;
  if (dir == Direction::Upper || dir == Direction::Lower) axis = Direction::Upper;
  if (dir == Direction::Left || dir == Direction::Right) axis = Direction::Right;
  if (axis == Direction::None) return false;
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  const int wonderLevel = Constants_Glyphora::WonderLevel(data != nullptr ? data->_playerStat._selectedAgeIndex : 0);
  for (int line = 0; line < _mapSize; ++line) {
    const TileController* t = axis == Direction::Upper ? GetTile(line, 0) : GetTile(0, line);
    while (t != nullptr) {
      const TileController* next = t->GetNearbyTile(axis);
      if (next == nullptr) break;
      if (t->GetBuilding() == nullptr) return true;
      const int level = LevelOf(t);
      if (next->GetBuilding() != nullptr && level < wonderLevel && level == LevelOf(next)) return true;
      t = next;
      if (next->GetBuilding() == nullptr) return true;
    }
  }
  return false;
}

// Closes a turn: it resets the merge marks, hands back buildings merged away, spawns, adds the
// points and saves the state. The score is updated before the save so that both belong to the same
// step.
void PlayBoardController::Respawn(int level) {
  std::vector<BuildingController*> earlierSpawn;
  // Starts the turn with an empty list, so any entry after the spawn shows that a building was
  // placed. The old list is kept in case this turn adds no step.
  earlierSpawn.swap(_lastSpawned);
  for (std::size_t i = _lendBuildingList.size(); i > 0; --i) {
    BuildingController* building = _lendBuildingList[i - 1];
    building->SetIsMerged(false);
    building->SetTargetTile(nullptr);
    if (building->GetLevel() == 0) TurnInBuilding(*building);
  }
  RandomConstructBuilding(level);
  // Read before the second spawn of the large board, so only the first building earns spawn
  // points.
  const bool placed = !_lastSpawned.empty();
  if (_mapSize == kLargeBoardSize) {
    const int second = engine::Engine::Get().Random().Range(0, 100) < 90 ? 1 : 2;
    RandomConstructBuilding(second);
  }
  // A move taken while the turn before it settled is already in that turn's step. When that
  // turn's building filled the last free tile, this one has nothing to add: a second, equal step
  // would make an undo that changes nothing, and no building came to be scored.
  if (!placed && _matchingScore == 0 && !_prevBuildingIndexList.empty() && GetBoardLevels() == _prevBuildingIndexList.back()) {
    // The last saved step is still the earlier one, so its spawned buildings must be known again
    // when it is undone.
    _lastSpawned = std::move(earlierSpawn);
    return;
  }
  // A placed level 2 building and 12 matching points add 4 + 12 = 16. Without a free tile only the
  // matching points count.
  _score = AddPoints(_score, (placed ? kSpawnPointsPerLevel * level : 0) + _matchingScore);
  _matchingScore = 0;
  SaveCurrentBuildingState();
}

}  // namespace glyphora
