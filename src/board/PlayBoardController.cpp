/*
 * Builds the board, lends its buildings and takes them back. InitBoard creates and links the
 * tiles, fills a stock with one building per tile, then either keeps a stored history and starts
 * the continue offer or places the opening buildings. A placed building comes from the idle list
 * through RentBuilding, is put on a tile by ConstructOn and may raise the player's record;
 * TurnInBuilding resets it and returns it to the idle list. The template tile and template
 * building serve on the board themselves, so DestroyBoard resets them and destroys only their
 * clones.
 */
#include "board/PlayBoardController.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "board/BoardListener.h"
#include "board/BuildingController.h"
#include "board/TileController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/JsonFields.h"
#include "engine/SceneObject.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

// Stands in while no listener is set, so callers of Listener() need no null test.
BoardListener g_silentListener;
BoardListener* g_listener = nullptr;

// Five tiles at this scale take about the room of four at full size: 5 x 0.795 = 3.975.
constexpr float kLargeBoardScale = 0.795f;
constexpr float kSpawnSeconds = 0.1f;
constexpr int kLargeBoardSize = 5;
constexpr int kStoneAge = 0;

}  // namespace

PlayBoardController* PlayBoardController::_sharedInstance = nullptr;

PlayBoardController::PlayBoardController() = default;

// Only the merge sound setting is carried over; the copy starts without tiles, stock or history
// instead of sharing pointers to the source's objects.
PlayBoardController::PlayBoardController(const PlayBoardController& other)
    : ComponentOf(other), _isMergeSound(other._isMergeSound) {}

PlayBoardController::~PlayBoardController() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

PlayBoardController* PlayBoardController::GetSharedInstance() { return _sharedInstance; }

void PlayBoardController::SetListener(BoardListener* listener) { g_listener = listener; }

BoardListener& PlayBoardController::Listener() { return g_listener != nullptr ? *g_listener : g_silentListener; }

void PlayBoardController::Configure(const nlohmann::json& fields) {
  _isMergeSound = engine::json::Bool(fields, "isMergeSound", _isMergeSound);
}

void PlayBoardController::OnCreated() {
  _sharedInstance = this;
  auto require = [this](const char* path) {
    engine::SceneObject* found = Owner().Find(path);
    if (found == nullptr) platform::LogError("PlayBoardController: \"" + Owner().Path() + "/" + path + "\" is missing");
    return found;
  };
  _baseTile = require("TileAnchor/Tile");
  _tileAnchor = require("TileAnchor");
  _buildingAnchor = require("BuildingAnchor");
  _baseBuilding = require("BuildingAnchor/Building");
  if (GameDataManager::GetSharedInstance() == nullptr) {
    platform::LogWarning("PlayBoardController: no player record is loaded; the board loads one from the preference store");
    _ownDataManager = std::make_unique<GameDataManager>(engine::Engine::Get().Preferences());
    GameDataManager::SetSharedInstance(_ownDataManager.get());
    _ownDataManager->LoadData();
  }
  ReadStoredHistory();
  _snowEffectObj = require("SnowEnvironment");
  _isLevelBadgeOn = engine::Engine::Get().Preferences().GetInt(kLevelBadgeKey, 1) != 0;
}

void PlayBoardController::SetLevelBadgeOn(bool isOn) {
  _isLevelBadgeOn = isOn;
  engine::Engine::Get().Preferences().SetInt(kLevelBadgeKey, isOn ? 1 : 0);
  for (BuildingController* building : _lendBuildingList) building->SetLevelBadgeOn(isOn);
  for (BuildingController* building : _buildingList) building->SetLevelBadgeOn(isOn);
}

void PlayBoardController::OnStarted() {
  // The snow follows the theme reported by the listener, while the buildings take theirs from the
  // month in BuildStock.
  if (_snowEffectObj != nullptr) _snowEffectObj->SetActive(Listener().GetTheme() == Theme::SantaVill);
}

void PlayBoardController::OnPaused(bool paused) {
  // Only going into a pause saves; the call made on resuming changes nothing.
  if (!paused) return;
  platform::LogInfo("Save Data");
  SavePrevTileData();
}

void PlayBoardController::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

// Looks the manager up on each call, because it can be replaced while the board lives; don't keep
// the reference across calls.
GameDataManager& PlayBoardController::Data() {
  GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr) {
    // The record manager went away after the board was created; fall back to one of our own.
    platform::LogWarning("PlayBoardController: the player record went away; the board loads one from the preference store");
    _ownDataManager = std::make_unique<GameDataManager>(engine::Engine::Get().Preferences());
    GameDataManager::SetSharedInstance(_ownDataManager.get());
    _ownDataManager->LoadData();
    data = _ownDataManager.get();
  }
  return *data;
}

PlayerStatistics& PlayBoardController::Record() { return Data()._playerStat; }

int PlayBoardController::SelectedAge() { return Record()._selectedAgeIndex; }

int PlayBoardController::WonderLevelOfSelectedAge() { return Constants_Glyphora::WonderLevel(SelectedAge()); }

Theme PlayBoardController::BuildingThemeForMonth(int month) {
  return month == 11 || month == 12 || month == 1 ? Theme::SantaVill : Theme::Normal;
}

// Coordinates outside the board give null; LinkTiles relies on this for the tiles at the edges.
TileController* PlayBoardController::GetTile(int row, int column) const {
  if (row < 0 || column < 0 || row >= static_cast<int>(_tileList.size())) return nullptr;
  const auto& line = _tileList[static_cast<std::size_t>(row)];
  if (column >= static_cast<int>(line.size())) return nullptr;
  return line[static_cast<std::size_t>(column)];
}

// Row by row: with a size of 4, tile (1, 2) lands at index 1 x 4 + 2 = 6. The tile codes in
// RandomConstructBuilding run column by column, so the two are not interchangeable.
std::vector<int> PlayBoardController::GetBoardLevels() const {
  std::vector<int> levels;
  levels.reserve(static_cast<std::size_t>(_mapSize * _mapSize));
  for (const auto& line : _tileList) {
    for (const TileController* tile : line) {
      const BuildingController* building = tile->GetBuilding();
      levels.push_back(building != nullptr ? building->GetLevel() : 0);
    }
  }
  return levels;
}

void PlayBoardController::InitBoard(int size) {
  if (_baseTile == nullptr || _baseBuilding == nullptr || _tileAnchor == nullptr || _buildingAnchor == nullptr) {
    platform::LogError("PlayBoardController: the board cannot be built without its template tile and building");
    return;
  }
  if (!_tileList.empty()) {
    platform::LogWarning("PlayBoardController: InitBoard on a built board; the old board is removed first");
    // This also empties the held history, so a rebuild over a standing board goes on to a fresh
    // opening, not to the continue offer.
    DestroyBoard();
  }
  ++_boardGeneration;
  _mapSize = size;
  _score = 0;
  _matchingScore = 0;
  const float scale = size == kLargeBoardSize ? kLargeBoardScale : 1.0f;
  _tileAnchor->SetLocalScale(scale);
  _buildingAnchor->SetLocalScale(scale);
  BuildTiles(size);
  LinkTiles(size);
  BuildStock(size);
  const int age = SelectedAge();
  // Continuing needs at least two held states, and KeepPlayableHistory is asked only then. On this
  // path no opening is placed: the tiles stay empty when InitBoard returns.
  if (_prevBuildingIndexList.size() > 1 && KeepPlayableHistory(size, age)) {
    SetOnContinuePopUpUI(age, 0.5f);
    return;
  }
  _prevBuildingIndexList.clear();
  _prevScoreList.clear();
  PlaceOpening(age);
  // The opening becomes the first held state. CanUndo asks for two, so there is nothing to undo
  // until another state is saved.
  SaveCurrentBuildingState();
}

void PlayBoardController::BuildTiles(int size) {
  engine::Engine& engine = engine::Engine::Get();
  engine::SceneObject* parent = _baseTile->Parent();
  const engine::Vec3 templateScale = _baseTile->LocalScale();
  _tileList.assign(static_cast<std::size_t>(size), {});
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      // Tile (0, 0) is the template itself. Later clones copy it after it was renamed and placed,
      // so name, scale, position and building are set for each tile.
      engine::SceneObject& object = row == 0 && column == 0 ? *_baseTile : engine.Clone(*_baseTile, parent);
      object.SetName("Tile_" + std::to_string(row) + "_" + std::to_string(column));
      object.SetLocalScale(templateScale);
      // The grid is drawn as a diamond: x = 0.935 x (row - column) and y = 0.71 x (row + column -
      // size). With a size of 4, tile (0, 0) is at (0, -2.84), tile (1, 0) at (0.935, -2.13) and
      // tile (3, 3) at (0, 1.42).
      const float x = static_cast<float>(row) * _tileWidth * 0.5f - static_cast<float>(column) * 0.5f * _tileWidth;
      const float y = static_cast<float>(row) * _tileHeight * 0.5f +
                      (static_cast<float>(column) * _tileHeight * 0.5f - static_cast<float>(size) * 0.5f * _tileHeight);
      // Gives each tile a depth of its own; with a size of 4 they run from -29 to -14.
      const float z = static_cast<float>(row + size * column - 29);
      object.SetLocalPosition({x, y, z});
      TileController* tile = object.GetComponent<TileController>();
      if (tile == nullptr) tile = &object.AddComponent<TileController>();
      tile->SetBuilding(nullptr, false);
      _tileList[static_cast<std::size_t>(row)].push_back(tile);
    }
  }
}

void PlayBoardController::LinkTiles(int size) {
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      TileController* tile = GetTile(row, column);
      // Every link is set, empty over the edge, so a reused template tile keeps no old link.
      tile->SetNearbyTile(Direction::Upper, GetTile(row, column + 1));
      // Rows count along Left and Right, columns along Lower and Upper. On the diamond, Right
      // therefore leads up and to the right, and Upper leads up and to the left.
      tile->SetNearbyTile(Direction::Left, GetTile(row - 1, column));
      tile->SetNearbyTile(Direction::Right, GetTile(row + 1, column));
      tile->SetNearbyTile(Direction::Lower, GetTile(row, column - 1));
    }
  }
}

void PlayBoardController::BuildStock(int size) {
  engine::Engine& engine = engine::Engine::Get();
  engine::SceneObject* parent = _baseBuilding->Parent();
  const int age = SelectedAge();
  const Theme theme = BuildingThemeForMonth(engine.GetClock().Now().month);
  _buildingList.clear();
  _lendBuildingList.clear();
  // One building per tile is enough to fill the board. As with the tiles, the first is the
  // template itself, and it keeps its name.
  for (int i = 0; i < size * size; ++i) {
    engine::SceneObject& object = i == 0 ? *_baseBuilding : engine.Clone(*_baseBuilding, parent);
    if (i > 0) object.SetName("Building_" + std::to_string(i));
    object.SetLocalScale(1.0f);
    object.SetLocalPosition(_parkingPosition);
    BuildingController* building = object.GetComponent<BuildingController>();
    if (building == nullptr) building = &object.AddComponent<BuildingController>();
    building->SetAge(age);
    building->SetTheme(theme);
    _buildingList.push_back(building);
  }
}

void PlayBoardController::PlaceOpening(int ageIndex) {
  // The first play always opens the same way: two level 2 buildings in column 2, at rows 1 and 3,
  // with one empty tile between them.
  if (Data().GetIsFirstPlay()) {
    FixedConstructBuilding(1, 2, 2);
    FixedConstructBuilding(3, 2, 2);
    return;
  }
  const int level = ageIndex == kStoneAge ? 2 : 1;
  RandomConstructBuilding(level);
  RandomConstructBuilding(level);
}

void PlayBoardController::DestroyBoard() {
  _lastSpawned.clear();
  engine::Engine& engine = engine::Engine::Get();
  ++_boardGeneration;
  for (std::size_t row = _tileList.size(); row > 0; --row) {
    auto& line = _tileList[row - 1];
    for (std::size_t column = line.size(); column > 0; --column) {
      TileController* tile = line[column - 1];
      // The template tile must survive, since the next InitBoard clones it.
      if (&tile->Owner() != _baseTile) engine.Destroy(tile->Owner());
    }
    line.clear();
  }
  for (auto* list : {&_buildingList, &_lendBuildingList}) {
    for (std::size_t i = list->size(); i > 0; --i) {
      BuildingController* building = (*list)[i - 1];
      if (&building->Owner() != _baseBuilding) {
        // Stopped before the object goes, so that no tween or routine is left working on it.
        building->StopAnimations();
        engine.Destroy(building->Owner());
      }
    }
  }
  _tileList.clear();
  _buildingList.clear();
  _lendBuildingList.clear();
  _prevBuildingIndexList.clear();
  _prevScoreList.clear();
  _isContinueOfferPending = false;
  // The surviving template tile may still point to a building destroyed above, so that link is
  // dropped.
  if (TileController* tile = _baseTile != nullptr ? _baseTile->GetComponent<TileController>() : nullptr) {
    tile->SetBuilding(nullptr, false);
  }
  ResetTemplateBuilding();
}

void PlayBoardController::ResetTemplateBuilding() {
  // The component can be absent before the first board, because BuildStock adds it when the
  // template has none.
  BuildingController* building = _baseBuilding != nullptr ? _baseBuilding->GetComponent<BuildingController>() : nullptr;
  if (building == nullptr) return;
  // The template is copied by the next InitBoard: it must carry no effect, tile or animation.
  building->StopAnimations();
  building->SetLevelImmediate(0);
  building->SetOnOffWonderEffect(false);
  building->SetOnOffBlackhole(false);
  building->SetOnOffPyramidEffect(false);
  building->SetIsMerged(false);
  building->SetTile(nullptr);
  building->SetTargetTile(nullptr);
  _baseBuilding->SetLocalPosition(_parkingPosition);
}

void PlayBoardController::SetTileAge(int ageIndex) {
  platform::LogInfo("SetTileAge : " + std::to_string(ageIndex));
  for (const auto& line : _tileList) {
    for (TileController* tile : line) tile->SetAgeIndex(ageIndex);
  }
}

void PlayBoardController::RandomConstructBuilding(int level) {
  std::vector<int> freeCodes;
  for (int row = 0; row < _mapSize; ++row) {
    for (int column = 0; column < _mapSize; ++column) {
      // A code packs a tile into one number: with a size of 4, tile (1, 2) becomes 1 + 2 x 4 = 9,
      // and below 9 % 4 = 1 gives back the row and 9 / 4 = 2 the column.
      if (GetTile(row, column)->GetBuilding() == nullptr) freeCodes.push_back(row + column * _mapSize);
    }
  }
  if (freeCodes.empty()) {
    platform::LogInfo("No Empty");
    return;
  }
  const int pick = engine::Engine::Get().Random().Range(0, static_cast<int>(freeCodes.size()));
  const int code = freeCodes[static_cast<std::size_t>(pick)];
  ConstructOn(*GetTile(code % _mapSize, code / _mapSize), level);
}

void PlayBoardController::FixedConstructBuilding(int row, int column, int level) {
  TileController* tile = GetTile(row, column);
  if (tile == nullptr) {
    platform::LogWarning("PlayBoardController: there is no tile (" + std::to_string(row) + ", " + std::to_string(column) + ")");
    return;
  }
  if (tile->GetBuilding() != nullptr) {
    platform::LogWarning("PlayBoardController: tile (" + std::to_string(row) + ", " + std::to_string(column) + ") is taken");
    return;
  }
  ConstructOn(*tile, level);
}

void PlayBoardController::ConstructOn(TileController& tile, int level) {
  BuildingController* building = RentBuilding(level);
  // With no idle building the tile stays empty and the record is untouched.
  if (building == nullptr) return;
  tile.SetBuilding(building, true);
  _lastSpawned.push_back(building);
  // Starts at nothing and grows to full size; the OutBack ease overshoots slightly before
  // settling.
  building->Owner().SetLocalScale(0.0f);
  engine::Engine::Get().Tweens().Scale(building->Owner(), engine::Vec3::One(), kSpawnSeconds, engine::Ease::OutBack);
  RaiseRecord(level);
}

void PlayBoardController::RaiseRecord(int level) {
  PlayerStatistics& record = Record();
  const int age = record._selectedAgeIndex;
  if (age < 0 || age >= static_cast<int>(record._unlockBuildingIndex.size())) return;
  std::int32_t& index = record._unlockBuildingIndex[static_cast<std::size_t>(age)];
  // The record holds the level minus one: reaching level 3 stores 2, and further buildings of
  // level 3 or below return here without saving or telling the listener.
  if (index >= level - 1) return;
  index = level - 1;
  Data().SaveData(false);
  Listener().OnRecordRaised(age, level);
}

BuildingController* PlayBoardController::RentBuilding(int level) {
  if (_buildingList.empty()) {
    platform::LogError("PlayBoardController: no idle building is left to lend");
    return nullptr;
  }
  // Taken from the front while returned buildings join at the back, so the one idle longest is
  // lent first.
  BuildingController* building = _buildingList.front();
  _buildingList.erase(_buildingList.begin());
  _lendBuildingList.push_back(building);
  building->SetLevelBadgeOn(_isLevelBadgeOn);
  building->SetLevelImmediate(level);
  // Must follow the level change, because the effect depends on whether the building now shows the
  // wonder's level.
  building->UpdateWonderEffects();
  return building;
}

void PlayBoardController::TurnInBuilding(BuildingController& building) {
  // Has to come first: a transfer still running would show a level at its end and move the
  // building away from the parking position.
  building.StopAnimations();
  building.SetLevelImmediate(0);
  building.SetOnOffWonderEffect(false);
  building.SetOnOffBlackhole(false);
  building.SetOnOffPyramidEffect(false);
  building.Owner().SetLocalPosition(_parkingPosition);
  building.SetIsMerged(false);
  building.SetTargetTile(nullptr);
  const auto it = std::find(_lendBuildingList.begin(), _lendBuildingList.end(), &building);
  if (it == _lendBuildingList.end()) {
    platform::LogWarning("PlayBoardController: a building that was not lent out is returned");
    // A building that is already idle must not be listed twice, or it could be lent to two tiles
    // at once. One found in neither list still joins the stock.
    if (std::find(_buildingList.begin(), _buildingList.end(), &building) != _buildingList.end()) return;
  } else {
    _lendBuildingList.erase(it);
  }
  _buildingList.push_back(&building);
}

}  // namespace glyphora
