// Items (cleaner, magic wand), the align action and whole-board reshaping of PlayBoardController.
#include <algorithm>

#include "board/BuildingController.h"
#include "board/EffectManager.h"
#include "board/PlayBoardController.h"
#include "board/TileController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

constexpr float kAsideX = -4.06f;
constexpr float kAsideSeconds = 0.3f;
constexpr float kClearActionDelay = 0.3f;
constexpr float kDimmed = 0.5f;
constexpr int kStoneAge = 0;

bool IsClearedLevel(int level) { return level == 1 || level == 2; }

}  // namespace

// Needs something to remove and something that stays, so the cleaner cannot empty the board.
// Levels 1, 2 and 2 give false, while 1 and 3 give true.
bool PlayBoardController::CheckPossibleClearItem() const {
  const bool hasLow = std::any_of(_lendBuildingList.begin(), _lendBuildingList.end(),
                                  [](const BuildingController* b) { return IsClearedLevel(b->GetLevel()); });
  const bool hasHigh = std::any_of(_lendBuildingList.begin(), _lendBuildingList.end(),
                                   [](const BuildingController* b) { return b->GetLevel() > 2; });
  return hasLow && hasHigh;
}

void PlayBoardController::ClearLevel1_Level2() {
  // Walks from the back so that an entry leaving the list as it is turned in does not shift those
  // still to be visited.
  for (std::size_t i = _lendBuildingList.size(); i > 0; --i) {
    BuildingController* building = _lendBuildingList[i - 1];
    if (!IsClearedLevel(building->GetLevel())) continue;
    // The building's tile may already hold another building, so it is emptied only when both still
    // point at each other.
    if (TileController* tile = building->GetTile(); tile != nullptr && tile->GetBuilding() == building) {
      tile->SetBuilding(nullptr, false);
    }
    TurnInBuilding(*building);
  }
  // Makes the cleaning a step of its own in the undo history.
  SaveCurrentBuildingState();
}

// The level must lie below both the record level and the one just under the wonder. With a wonder
// level of 10 and an unlock index of 5 the record level is 6, so levels 1 to 5 pass and 6 does
// not. Level 0, a building merged away, is refused.
bool PlayBoardController::CanRaiseWithWand(const BuildingController& building) const {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr) return false;
  const PlayerStatistics& record = data->_playerStat;
  const int age = record._selectedAgeIndex;
  const int wonderLevel = Constants_Glyphora::WonderLevel(age);
  const int recordLevel = record._unlockBuildingIndex[static_cast<std::size_t>(age)] + 1;
  const int level = building.GetLevel();
  return level > 0 && level < wonderLevel - 1 && level < recordLevel;
}

bool PlayBoardController::HasWandChoice() const {
  return std::any_of(_lendBuildingList.begin(), _lendBuildingList.end(),
                     [this](const BuildingController* b) { return CanRaiseWithWand(*b); });
}

// Turning it on dims empty tiles and buildings the wand cannot raise. Turning it off makes
// everything count as a choice, which brings back full brightness.
void PlayBoardController::SetOnOffPlusItemBoard(bool isOn) {
  for (const auto& line : _tileList) {
    for (TileController* tile : line) {
      BuildingController* building = tile->GetBuilding();
      const bool isChoice = !isOn || (building != nullptr && CanRaiseWithWand(*building));
      const float shade = isChoice ? 1.0f : kDimmed;
      tile->SetTileColor(shade, shade, shade, 1);
      if (building == nullptr) continue;
      building->SetBuildingColor(shade, shade, shade, 1);
      if (isOn && !isChoice) building->SetPyramidDimmed(true);
    }
  }
  if (isOn) return;
  // Goes over the lent buildings as well, because one that stands on no tile is missed by the loop
  // above.
  for (BuildingController* building : _lendBuildingList) {
    building->SetBuildingColor(1, 1, 1, 1);
    if (building->CheckPyramid() != nullptr) building->SetPyramidDimmed(false);
  }
}

// Walks a row to its end, then steps down and reverses dir for the caller. On a board of size 4
// the path runs from (3, 3) to (0, 3), then (0, 2) to (3, 2), and so on. Null means the bottom row
// is finished.
TileController* PlayBoardController::NextSnakeTile(TileController& tile, Direction& dir) const {
  if (TileController* next = tile.GetNearbyTile(dir)) return next;
  dir = dir == Direction::Left ? Direction::Right : Direction::Left;
  return tile.GetNearbyTile(Direction::Lower);
}

// Sorts the lent list upwards and lays it out from its end, so the highest building takes the
// starting corner and the rest follow the snake path.
void PlayBoardController::SortBuilding() {
  std::stable_sort(_lendBuildingList.begin(), _lendBuildingList.end(),
                   [](const BuildingController* a, const BuildingController* b) { return a->GetLevel() < b->GetLevel(); });
  // All tiles are emptied before any is filled. Otherwise clearing one building's old tile could
  // wipe out another just placed there.
  for (BuildingController* building : _lendBuildingList) {
    if (TileController* tile = building->GetTile(); tile != nullptr && tile->GetBuilding() == building) {
      tile->SetBuilding(nullptr, false);
    }
  }
  TileController* tile = GetTile(_mapSize - 1, _mapSize - 1);
  Direction dir = Direction::Left;
  for (std::size_t i = _lendBuildingList.size(); i > 0 && tile != nullptr; --i) {
    BuildingController* building = _lendBuildingList[i - 1];
    // A building merged away in a move still in progress stays off the board.
    if (building->GetLevel() <= 0) continue;
    // From where it stands now to its place in the order.
    const engine::Vec3 from = building->Owner().LocalPosition();
    tile->SetBuilding(building, true);
    building->StartSlide(from, tile->Owner().LocalPosition());
    building->StartPop();
    tile = NextSnakeTile(*tile, dir);
  }
}

void PlayBoardController::RegenerateBoard(int ageIndex) {
  // A continue offer still waiting for the old board sees the changed generation and drops out.
  ++_boardGeneration;
  _isContinueOfferPending = false;
  _score = 0;
  for (std::size_t i = _lendBuildingList.size(); i > 0; --i) TurnInBuilding(*_lendBuildingList[i - 1]);
  const Theme theme = BuildingThemeForMonth(engine::Engine::Get().GetClock().Now().month);
  // Covers the whole stock and not just the lent buildings, so those rented later also have the
  // right age and theme.
  for (BuildingController* building : _buildingList) {
    building->SetLevelImmediate(0);
    building->SetAge(ageIndex);
    building->SetTheme(theme);
  }
  for (const auto& line : _tileList) {
    for (TileController* tile : line) tile->SetBuilding(nullptr, false);
  }
  const int level = ageIndex == kStoneAge ? 2 : 1;
  RandomConstructBuilding(level);
  RandomConstructBuilding(level);
  // Dropping the old states first makes the opening the only entry, so the new game cannot be
  // undone into the previous one.
  ClearPrevData();
  SaveCurrentBuildingState();
  // Lets PlusOneLevel treat the levels of the new game as reached for the first time again.
  _currentMaxLevel = 0;
}

void PlayBoardController::SetOnOffAgeSelectMode(bool isOn) {
  const float x = isOn ? kAsideX : 0.0f;
  engine::TweenScheduler& tweens = engine::Engine::Get().Tweens();
  for (engine::SceneObject* anchor : {_buildingAnchor, _tileAnchor}) {
    if (anchor == nullptr) continue;
    // Only x changes; y and z keep their present values, so the anchors slide sideways.
    engine::Vec3 target = anchor->LocalPosition();
    target.x = x;
    tweens.MoveLocal(*anchor, target, kAsideSeconds, engine::Ease::InOutQuad);
  }
}

void PlayBoardController::PlayClearAction() { StartRoutine(ClearAction(kClearActionDelay)); }

engine::Routine PlayBoardController::ClearAction(float delay) {
  co_await engine::WaitForSeconds(delay);
  if (EffectManager* effects = EffectManager::GetSharedInstance()) {
    effects->PlayFireWork();
  } else {
    platform::LogWarning("PlayBoardController: no EffectManager for the end-of-game firework");
  }
}

}  // namespace glyphora
