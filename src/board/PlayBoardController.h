#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}

namespace glyphora {

class BoardListener;
class BuildingController;
class ContinueOfferDialog;
class GameDataManager;
class PlayerStatistics;
class TileController;

// The board of the play scene: the tiles, the stock of buildings lent to them, moves, merges
// and scoring, the undo history with its stored texts and the continue offer, the items and
// the whole-board reshaping. One per scene, reachable through its class-wide shared instance.
// Its sources are split by subject: PlayBoardController.cpp (building the board, lending),
// PlayBoardMoves.cpp, PlayBoardHistory.cpp and PlayBoardItems.cpp.
class PlayBoardController final : public engine::ComponentOf<PlayBoardController> {
 public:
  using Direction = glyphora::Direction;

  static constexpr float _tileWidth = 1.87f;
  static constexpr float _tileHeight = 1.42f;
  static constexpr int _maxHistoryCount = 25;
  static constexpr engine::Vec3 _parkingPosition{20, 0, 0};
  // Stored switch (1 on, the default; 0 off) of the numbered level chips on the buildings.
  static constexpr const char* kLevelBadgeKey = "LevelBadge";
  // Points of a merge for each level of the two buildings before it.
  static constexpr int kMergePointsPerLevel = 5;

  PlayBoardController();
  PlayBoardController(const PlayBoardController& other);
  ~PlayBoardController() override;

  static PlayBoardController* GetSharedInstance();
  // Who hears the board's upward calls (the play session); null restores the do-nothing default.
  static void SetListener(BoardListener* listener);
  static BoardListener& Listener();
  // The dialog that asks whether to continue a stored game; without one the game is continued.
  static void SetContinueOfferDialog(ContinueOfferDialog* dialog);
  static ContinueOfferDialog* GetContinueOfferDialog();

  // --- board, tiles and buildings
  int GetMapSize() const { return _mapSize; }
  void InitBoard(int size);
  void DestroyBoard();
  void SetTileAge(int ageIndex);
  void RandomConstructBuilding(int level);
  void FixedConstructBuilding(int row, int column, int level);
  // Takes the first idle building and readies it at `level`; null (logged) when none is idle.
  BuildingController* RentBuilding(int level);
  void TurnInBuilding(BuildingController& building);
  // Shows or hides the level chips of every building and stores the choice.
  void SetLevelBadgeOn(bool isOn);
  bool IsLevelBadgeOn() const { return _isLevelBadgeOn; }

  // --- moves, merges and scoring
  void MoveTileDirection(Direction dir);
  void PlusOneLevel(BuildingController& building);
  bool CheckMovable(Direction dir) const;
  void Respawn(int level);
  int GetCurrentScore() const { return _score; }
  int GetCurrentMaxLevel() const { return _currentMaxLevel; }
  int GetMoveCount() const { return _moveCount; }
  void SetMoveCount(int count) { _moveCount = count; }

  // --- undo history and board snapshot
  void SaveCurrentBuildingState();
  // Steps back one state; does nothing unless CanUndo().
  void UndoPlayBoard();
  int GetPrevStateCount() const { return static_cast<int>(_prevBuildingIndexList.size()); }
  // There is a state to go back to from the board shown: two or more held, and no continue
  // offer waiting (until it is answered the stored states are not on the board).
  bool CanUndo() const { return _prevBuildingIndexList.size() >= 2 && !_isContinueOfferPending; }
  void ClearPrevData();
  void SavePrevTileData();
  void SetOnContinuePopUpUI(int index, float delay);
  // From the start of a board that waits for the continue answer until the answer.
  bool IsContinueOfferPending() const { return _isContinueOfferPending; }

  // --- items and reshaping
  bool CheckPossibleClearItem() const;
  void ClearLevel1_Level2();
  void SetOnOffPlusItemBoard(bool isOn);
  // The magic wand may raise a building of level L when 0 < L < W - 1 and L < record level.
  bool CanRaiseWithWand(const BuildingController& building) const;
  // Whether some building on the board may be raised with the wand now.
  bool HasWandChoice() const;
  void SortBuilding();
  void RegenerateBoard(int ageIndex);
  void SetOnOffAgeSelectMode(bool isOn);
  void PlayClearAction();

  // --- inspection (tests, the autoplay checks)
  TileController* GetTile(int row, int column) const;
  const std::vector<BuildingController*>& GetBuildingPool() const { return _buildingList; }
  const std::vector<BuildingController*>& GetLentBuildings() const { return _lendBuildingList; }
  const std::vector<std::vector<int>>& GetPrevBuildingStates() const { return _prevBuildingIndexList; }
  const std::vector<int>& GetPrevScores() const { return _prevScoreList; }
  // The level on every tile in row-major order, 0 for an empty tile.
  std::vector<int> GetBoardLevels() const;
  engine::SceneObject* GetTileAnchor() const { return _tileAnchor; }
  engine::SceneObject* GetBuildingAnchor() const { return _buildingAnchor; }
  bool GetIsMergeSound() const { return _isMergeSound; }

  void OnCreated() override;
  void OnStarted() override;
  void OnPaused(bool paused) override;
  void OnDestroyed() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  // PlayBoardController.cpp
  GameDataManager& Data();
  PlayerStatistics& Record();
  int SelectedAge();
  int WonderLevelOfSelectedAge();
  static Theme BuildingThemeForMonth(int month);
  void BuildTiles(int size);
  void LinkTiles(int size);
  void BuildStock(int size);
  void PlaceOpening(int ageIndex);
  void ConstructOn(TileController& tile, int level);
  void RaiseRecord(int level);
  void ResetTemplateBuilding();

  // PlayBoardMoves.cpp
  void MoveTile(Direction dir, TileController* tile);
  TileController* FrontTile(Direction dir, int line) const;

  // PlayBoardHistory.cpp
  void ReadStoredHistory();
  bool KeepPlayableHistory(int size, int ageIndex);
  void BackUpRejectedHistory();
  engine::Routine DelayContinuePopup(int index, float delay);
  void AnswerContinueYes(int index);
  void AnswerContinueNo(int index);
  void PlaceState(const std::vector<int>& state, bool isStoneContinue);
  // A building on the board before an undo: its level and where it stood.
  struct StandingBuilding {
    int level = 0;
    engine::Vec3 position;
  };
  void SlideBackFrom(std::vector<StandingBuilding> before);
  // The buildings placed by the last move's respawn (none after an undo), which an undo removes
  // without sliding anything from them.
  std::vector<BuildingController*> _lastSpawned;

  // PlayBoardItems.cpp
  engine::Routine ClearAction(float delay);
  TileController* NextSnakeTile(TileController& tile, Direction& dir) const;

  static PlayBoardController* _sharedInstance;

  std::vector<std::vector<TileController*>> _tileList;
  std::vector<BuildingController*> _buildingList;
  std::vector<BuildingController*> _lendBuildingList;
  engine::SceneObject* _tileAnchor = nullptr;
  engine::SceneObject* _buildingAnchor = nullptr;
  engine::SceneObject* _baseTile = nullptr;
  engine::SceneObject* _baseBuilding = nullptr;
  int _mapSize = 0;
  bool _isLevelBadgeOn = true;
  engine::SceneObject* _snowEffectObj = nullptr;

  int _moveCount = 0;
  int _currentMaxLevel = 0;
  int _score = 0;
  int _matchingScore = 0;
  bool _isMergeSound = false;

  std::vector<std::vector<int>> _prevBuildingIndexList;
  std::vector<int> _prevScoreList;
  // The stored texts as read, kept until the history they held is used or replaced.
  std::string _readUndoData;
  std::string _readPrevScoreData;
  bool _isContinueOfferPending = false;
  // Changes whenever the board is rebuilt or regenerated, so a late continue answer is ignored.
  int _boardGeneration = 0;

  // A record manager made by the board when the scene runs without one.
  std::unique_ptr<GameDataManager> _ownDataManager;
};

}  // namespace glyphora
