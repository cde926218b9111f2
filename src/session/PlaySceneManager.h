#pragma once
#include <memory>
#include <vector>

#include "board/BoardListener.h"
#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "ui/ages/AgeSelectSession.h"
#include "ui/hud/PlaySessionLink.h"

namespace glyphora {

class BuildingController;
class GameDataManager;
class PlayBoardController;
class PlaySceneHud;
class PlaySceneServices;
class SpriteChangeController;
class TileController;

// Runs the play scene around the board: scene set-up, the start of every game, swipes, arrow
// keys and pad presses turned into moves by one timed turn routine, the swipe lock, the magic
// wand's choice mode, the wonder zoom and the Santa roll. It hears the board's upward calls and
// passes the interface's part on to the registered HUD. One per scene (class-wide instance).
// Its sources: PlaySceneManager.cpp (set-up, game start, input, turns) and PlaySceneZoom.cpp.
class PlaySceneManager final : public engine::ComponentOf<PlaySceneManager>, public BoardListener, public PlaySessionLink,
                                 public AgeSelectSession {
 public:
  using Theme = glyphora::Theme;

  static constexpr float kReferenceAspect = 0.5622189f;
  static constexpr float kSwipeDistancePixels = 50;
  static constexpr float kTurnSettleSeconds = 0.15f;
  static constexpr int kSwipeControl = 1;
  static constexpr int kPadControl = 2;

  // The result of a game ended by the session itself (no no-more-moves screen registered).
  struct FinishedGame {
    int ageIndex = 0;
    int score = 0;
    int maxLevel = 0;
  };

  PlaySceneManager();
  PlaySceneManager(const PlaySceneManager& other);
  ~PlaySceneManager() override;

  static PlaySceneManager* GetSharedInstance();
  static void SetHud(PlaySceneHud* hud);
  // The registered HUD, else the play scene's own HUD, else a do-nothing one.
  static PlaySceneHud& Hud();
  PlaySceneHud& SessionHud() override { return Hud(); }
  static void SetServices(PlaySceneServices* services);
  static PlaySceneServices& Services();

  Theme GetTheme() const override { return _theme; }
  void PointerDown();
  void PointerUp();
  void OnDrag();
  void ProcessSwipe(Direction dir);
  // A move asked for by a key or the on-screen pad. It acts on the board only when nothing covers
  // it: no panel or dialog is open over it and the magic wand's choice is not waiting.
  void PressMove(Direction dir);
  // True while a panel or dialog is open over the board (it has pushed its back-key handler
  // above the play scene's own).
  bool IsBoardCovered();
  void SetOnOffInput(bool enabled) override { _isInputEnable = enabled; }
  bool GetIsInputEnable() const { return _isInputEnable; }
  void SetOnOffEvolveMode(bool isEvolveMode) override;
  bool GetIsEvolveMode() const { return _isEvolveMode; }
  void RegenerateGame() override;
  void ReleaseHud(PlaySceneHud& hud) override;
  int GetNewBuildingCount(int ageIndex) override;
  void SetNewBuildingCount(int count) override { _newBuildingCount = count; }
  void StartSantaCoolTime();
  void SetZoom(BuildingController& building, bool isGetItemPopup);
  static float easeInOutQuad(float start, float end, float value);

  // A new game in another age: the board is rebuilt when its size changes, else regenerated.
  void StartAge(int ageIndex) override;
  // Spawn level after a move: Stone 2, Classical 1, other ages 1 (90 %) or 2 (10 %).
  static int SpawnLevel(int ageIndex);
  // Some turn routine has not finished yet.
  bool IsTurnRunning() const;
  int GetFinishedGameCount() const { return _finishedGameCount; }
  const FinishedGame& GetLastFinishedGame() const { return _lastFinishedGame; }
  float GetGameCameraSize() const { return _gameCameraSize; }
  // Sets the camera's size at rest for the screen size of now, when it has changed since the
  // camera was last set (a resized window), by the same rule as at scene start.
  void FitCameraToScreen();
  int GetMoveCount() const { return _moveCount; }
  int GetSantaCoolTime() const { return _santaCoolTime; }
  float GetSantaPercentage() const { return _santaPercentage; }

  // The back key on the play scene: the quit dialog.
  void BackButtonEvent();

  void OnCreated() override;
  void OnStarted() override;
  void OnUpdate(float deltaTime) override;
  void OnDestroyed() override;

 private:
  // BoardListener: the board's upward calls.
  void OnWonderBuilt(BuildingController& building) override;
  void SetBuildingInfoButton(int currentCount, int maxCount, int newCount) override;
  void StartRewardFX(engine::SceneObject& building) override;
  void SetScore(int score) override;
  void SetItemButtonInteractable(ItemType itemType, bool interactable) override;
  void PlaySimpleSound(std::string_view path) override;
  void SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) override;

  GameDataManager& Data();
  PlayBoardController* Board() const;
  int ControlType();
  bool IsSwipeControl() { return ControlType() != kPadControl; }
  static engine::Vec2 SwipePoint(engine::Vec2 screenPixels);
  // The screen diagonal of a drag (y up); none when it is exactly horizontal or vertical.
  static Direction SwipeDirection(engine::Vec3 drag);
  // The camera's size at rest for the screen size of now: wider for screens narrower than the
  // reference, the scene's own otherwise. A running wonder zoom keeps the camera and comes back
  // to the new size.
  void SetUpCamera();
  void BindInputSurface();
  void StartTurn(Direction dir);
  bool IsContinueOfferPending() const;
  void UpdateKeys();
  void UpdateEvolveMode();
  void RaiseChosenBuilding(TileController& tile);
  TileController* TileUnderPointer() const;
  void ShowControlType();
  void RefreshItemButtons(PlayBoardController& board);
  void ArmSanta(int ageIndex);
  void RollSanta();
  void EndGameWithoutResultScreen();
  void QuitGame();
  void LeaveEvolveMode() { SetOnOffEvolveMode(false); }
  void StartNewBoard(int ageIndex);

  engine::Routine TurnRoutine(Direction dir);
  engine::Routine GiftOfferRoutine(int ageIndex);
  engine::Routine ZoomRoutine(engine::Handle<BuildingController> building);

  static PlaySceneManager* _sharedInstance;

  engine::Vec3 _startPos;
  bool _isSwipeStart = false;
  bool _isEvolveMode = false;
  engine::Handle<TileController> _touchedTile;
  float _gameCameraSize = 6.67f;
  // The scene's own camera size, kept by screens at least as wide as the reference.
  float _sceneCameraSize = 6.67f;
  // The screen size the camera was last set for.
  engine::Vec2 _cameraScreen;
  engine::RoutineId _zoomRoutine = 0;
  float _zoomCameraSize = 2.0f;
  bool _isInputEnable = true;
  SpriteChangeController* _bgImage = nullptr;
  Theme _theme = Theme::Normal;
  int _santaCoolTime = 0;
  int _moveCount = 0;
  float _santaPercentage = 0.5f;
  int _newBuildingCount = 0;

  std::vector<engine::RoutineId> _turnRoutines;
  int _finishedGameCount = 0;
  FinishedGame _lastFinishedGame;
  // A record manager made by the session when the scene runs without one.
  std::unique_ptr<GameDataManager> _ownDataManager;
};

}  // namespace glyphora
