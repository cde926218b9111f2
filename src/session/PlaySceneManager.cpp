/*
 * Runs a play-scene session: it sets up camera, board and interface, turns input into board moves
 * and handles the end of a game. Swipes, keys and pad presses meet in StartTurn, which locks
 * swipes and starts TurnRoutine; that routine moves the tiles, waits for them to settle, spawns a
 * building and refreshes the interface, or finds that no move is left. RegenerateGame brings the
 * interface and session counters in line with a board that must already be set up. The wand mode
 * suspends these moves while UpdateEvolveMode waits for a tile to be chosen. Player data, HUD and
 * services are looked up at each use, since they can be replaced while the session lives.
 */
#include "session/PlaySceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/BuildingController.h"
#include "board/PlayBoardController.h"
#include "board/SpriteChangeController.h"
#include "board/TileController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/PointerHandler.h"
#include "platform/Log.h"
#include "services/LocalizationManager.h"
#include "session/AgePictures.h"
#include "session/GameManager.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/gifts/GiftSessionLink.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/dialogs/VoidCallback.h"
#include "session/PlaySceneHud.h"
#include "session/PlaySceneServices.h"

namespace glyphora {
namespace {

PlaySceneHud g_silentHud;
PlaySceneHud* g_hud = nullptr;
PlaySceneServices g_silentServices;
PlaySceneServices* g_services = nullptr;

constexpr int kTargetFrameRate = 60;
constexpr int kStoneAge = 0;
constexpr int kClassicalAge = 1;
constexpr int kGiftRecordIndex = 4;
constexpr float kGiftOfferDelay = 0.5f;

// The winter months choose the scene theme, while the Santa itself needs IsSantaMonth as well: in
// January the theme is SantaVill, yet ArmSanta and RollSanta both return early.
bool IsWinterSceneMonth(int month) { return month == 11 || month == 12 || month == 1 || month == 2; }
bool IsSantaMonth(int month) { return month == 11 || month == 12; }

// The index must not be negative: the cast would turn -1 into a huge slot. StartAge checks the
// range before it stores an age.
std::size_t AgeSlot(int ageIndex) { return static_cast<std::size_t>(ageIndex); }

}  // namespace

PlaySceneManager* PlaySceneManager::_sharedInstance = nullptr;

PlaySceneManager::PlaySceneManager() = default;
// Copies only the component base. The session's own members start from their defaults, so a copy
// shares no running turn, and the record manager held by unique_ptr stays with its owner.
PlaySceneManager::PlaySceneManager(const PlaySceneManager& other) : ComponentOf(other) {}
// Cuts the same links as OnDestroyed, so they are gone on either path. The shared pointer and the
// board listener are cleared only while they still name this object, which leaves a newer
// session's registration in place.
PlaySceneManager::~PlaySceneManager() {
  GiftSessionLink::Get().Release(this);
  if (_sharedInstance == this) _sharedInstance = nullptr;
  PlaySceneUIController::ClearSessionLink(this);
  if (&PlayBoardController::Listener() == this) PlayBoardController::SetListener(nullptr);
}

PlaySceneManager* PlaySceneManager::GetSharedInstance() { return _sharedInstance; }
void PlaySceneManager::SetHud(PlaySceneHud* hud) { g_hud = hud; }
// A registered HUD wins over the scene's own controller, and the silent default comes last, so
// callers always get an object and need no null test.
PlaySceneHud& PlaySceneManager::Hud() {
  if (g_hud != nullptr) return *g_hud;
  if (PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance()) return *hud;
  return g_silentHud;
}
// Ignores a HUD that is no longer the registered one, so an old HUD going away does not unregister
// its successor.
void PlaySceneManager::ReleaseHud(PlaySceneHud& hud) {
  if (g_hud == &hud) g_hud = nullptr;
}
void PlaySceneManager::SetServices(PlaySceneServices* services) { g_services = services; }
PlaySceneServices& PlaySceneManager::Services() { return g_services != nullptr ? *g_services : g_silentServices; }

GameDataManager& PlaySceneManager::Data() {
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) return *data;
  // The board loads a record when the scene runs without one; this covers a session that has
  // no board to do it.
  platform::LogWarning("PlaySceneManager: no player record is loaded; the session loads one from the preference store");
  // The session owns this fallback manager. Once it is registered as the shared instance, later
  // calls return it from the first line, and the record is not loaded again.
  _ownDataManager = std::make_unique<GameDataManager>(engine::Engine::Get().Preferences());
  GameDataManager::SetSharedInstance(_ownDataManager.get());
  _ownDataManager->LoadData();
  return *_ownDataManager;
}

PlayBoardController* PlaySceneManager::Board() const { return PlayBoardController::GetSharedInstance(); }

int PlaySceneManager::ControlType() { return Data().GetController(); }

// --- set-up

void PlaySceneManager::OnCreated() {
  engine::Engine& engine = engine::Engine::Get();
  engine.GetTime().SetTargetFrameRate(kTargetFrameRate);
  _sharedInstance = this;
  AgeSelectSession::Register(*this, *this);
  GiftSessionLink::Get().Bind(*this);
  PlaySceneUIController::SetSessionLink(this);
  // Called for its effect: the first use builds the application manager, which a play scene
  // started directly would otherwise lack.
  GameManager::GetSharedInstance();
  PlayBoardController::SetListener(this);
  // The scene's own size has to be read before SetUpCamera overwrites it, because each later refit
  // starts from this value.
  _sceneCameraSize = engine.MainCamera().OrthographicSize();
  SetUpCamera();
  engine::SceneObject* background = Owner().Find("BackgroundCanvas/BackgroundImage");
  _bgImage = background != nullptr ? background->GetComponent<SpriteChangeController>() : nullptr;
  if (_bgImage == nullptr) {
    platform::LogWarning("PlaySceneManager: \"" + Owner().Path() + "/BackgroundCanvas/BackgroundImage\" has no SpriteChangeController");
  }
  if (IsWinterSceneMonth(engine.GetClock().Now().month)) _theme = Theme::SantaVill;
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(*this, &PlaySceneManager::BackButtonEvent));
  PopupUIController::SetLeaveEvolveModeCallback(VoidCallback::Bind(*this, &PlaySceneManager::LeaveEvolveMode));
  BindInputSurface();
}

void PlaySceneManager::BackButtonEvent() {
  PopupUIController* popup = PopupUIController::SharedInstance();
  if (popup == nullptr) {
    platform::LogWarning("PlaySceneManager: no dialog in the scene for the quit question");
    return;
  }
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  // Yes leads to QuitGame; No carries an empty callback, so nothing in the session changes.
  popup->SetOnPopupUI(texts.GetLocalizedString("Pop_Quit_Title"), texts.GetLocalizedString("Pop_Quit_Text"),
                      "Pop_Restart_Yes", "Pop_Restart_No", VoidCallback::Bind(*this, &PlaySceneManager::QuitGame),
                      VoidCallback());
}

void PlaySceneManager::QuitGame() {
  platform::LogInfo("Quit");
  // The desktop follows the Android rule and quits. The unfinished board is stored on the way
  // out, by the end path every quit takes.
  const platform::PlatformKind kind = engine::Engine::Get().Device().platform;
  if (kind == platform::PlatformKind::IPhone) return;
  engine::Engine::Get().RequestQuit();
}

void PlaySceneManager::SetUpCamera() {
  engine::Engine& engine = engine::Engine::Get();
  const engine::Vec2 screen = engine.ScreenSize();
  // A screen without area has no aspect ratio. Returning before _cameraScreen is set makes
  // FitCameraToScreen try again on the next frame.
  if (screen.x <= 0 || screen.y <= 0) return;
  _cameraScreen = screen;
  const float aspect = screen.x / screen.y;
  // Screens at least as wide as the reference keep the scene's size. Narrower ones see more
  // height: an aspect 0.05 below the reference gives 0.05 * 16 + 6.67 = 7.47.
  _gameCameraSize = aspect >= kReferenceAspect ? _sceneCameraSize : (kReferenceAspect - aspect) * 16.0f + 6.67f;
  // A running zoom animates the camera itself, so only the target size is updated then and the
  // camera is left to the routine.
  if (!engine.Routines().IsRunning(_zoomRoutine)) engine.MainCamera().SetOrthographicSize(_gameCameraSize);
}

void PlaySceneManager::FitCameraToScreen() {
  if (engine::Engine::Get().ScreenSize() != _cameraScreen) SetUpCamera();
}

void PlaySceneManager::BindInputSurface() {
  engine::SceneObject* surface = Owner().Find("InputCanvas/InputSurface");
  auto* handler = surface != nullptr ? surface->GetComponent<engine::PointerHandler>() : nullptr;
  if (handler == nullptr) {
    platform::LogWarning("PlaySceneManager: \"" + Owner().Path() + "/InputCanvas/InputSurface\" has no PointerHandler; swipes are off");
    return;
  }
  // The handlers ignore the point they are given, and the session reads the pointer from the
  // engine's input instead. The handle turns events into no-ops once the session is gone.
  const engine::Handle<PlaySceneManager> self = engine::MakeHandle(this);
  handler->onDown = [self](engine::Vec2) {
    if (PlaySceneManager* session = self.Get()) session->PointerDown();
  };
  handler->onUp = [self](engine::Vec2) {
    if (PlaySceneManager* session = self.Get()) session->PointerUp();
  };
  handler->onDrag = [self](engine::Vec2) {
    if (PlaySceneManager* session = self.Get()) session->OnDrag();
  };
}

void PlaySceneManager::OnStarted() {
  PlayBoardController* board = Board();
  if (board == nullptr) {
    platform::LogError("PlaySceneManager: the play scene has no board");
    return;
  }
  const int age = Data()._playerStat._selectedAgeIndex;
  // The board must exist at its full size before RegenerateGame, which reads the score, the undo
  // state and the clear-item state from it.
  board->InitBoard(Constants_Glyphora::_ageBoardSize[AgeSlot(age)]);
  platform::LogInfo("Controller Default");
  RegenerateGame();
}

void PlaySceneManager::OnDestroyed() {
  GiftSessionLink::Get().Release(this);
  if (_sharedInstance == this) _sharedInstance = nullptr;
  PlaySceneUIController::ClearSessionLink(this);
  if (&PlayBoardController::Listener() == this) PlayBoardController::SetListener(nullptr);
}

// --- game start

void PlaySceneManager::RegenerateGame() {
  PlayBoardController* board = Board();
  if (board == nullptr) return;
  GameDataManager& data = Data();
  PlayerStatistics& record = data._playerStat;
  const int age = record._selectedAgeIndex;
  const int recordIndex = record._unlockBuildingIndex[AgeSlot(age)];
  const int wonderLevel = Constants_Glyphora::WonderLevel(age);
  PlaySceneHud& hud = Hud();
  if (_bgImage != nullptr) _bgImage->SetSprite(age, false);
  // The stored index is the highest unlocked level, so the next new one is one above it: index 5
  // gives level 6. The info button below counts in the same way.
  data.SetNewBuildingLevel(recordIndex + 1);
  hud.SetBestScore(record._bestScore);
  hud.SetScore(board->GetCurrentScore());
  ShowControlType();
  // A wand choice left open from the previous board is cancelled, because the tiles it was waiting
  // for are no longer the same.
  if (_isEvolveMode) {
    SetOnOffEvolveMode(false);
    board->SetOnOffPlusItemBoard(false);
  }
  hud.SetItemButtonInteractable(ItemType::Undo, board->CanUndo());
  hud.SetItemButtonInteractable(ItemType::LevelUp, true);
  hud.SetItemButtonInteractable(ItemType::Clear, board->CheckPossibleClearItem());
  hud.SetItemTextColor();
  _newBuildingCount = GetNewBuildingCount(age);
  Services().SendAnalyticsEvent("StartAge : " + std::to_string(age), "", "");
  board->SetTileAge(age);
  hud.SetBuildingInfoButton(recordIndex + 1, wonderLevel, _newBuildingCount);
  Services().PlayBGM(age, 1);
  // The gift is offered only at the start of a game, when the board holds at most one recorded
  // state, and only from unlock index 5 upwards.
  if (board->GetPrevStateCount() <= 1 && recordIndex > kGiftRecordIndex) StartRoutine(GiftOfferRoutine(age));
  // Santa cool times are measured in moves of the current game, so the count returns to 0 before
  // the Santa is armed.
  _moveCount = 0;
  ArmSanta(age);
}

void PlaySceneManager::ShowControlType() {
  // Only the pad (type 2) locks swipes; any other stored type plays by swipe, so a game whose
  // control type was never chosen is not locked after its first swipe.
  const bool isPad = ControlType() == kPadControl;
  Hud().SetControllerVisible(isPad);
  _isInputEnable = !isPad;
}

void PlaySceneManager::ArmSanta(int ageIndex) {
  if (!IsSantaMonth(engine::Engine::Get().GetClock().Now().month)) return;
  GameDataManager& data = Data();
  // The very first Santa has its own waiting time. After that, a negative cool time, set by
  // RollSanta when the Santa appears, survives a new game; only StartSantaCoolTime ends it.
  if (data.GetIsFirstSanta()) {
    data.SetIsFirstSanta(false);
    _santaCoolTime = Constants_Glyphora::_startSantaCoolTime;
  } else if (_santaCoolTime >= 0) {
    _santaCoolTime = Constants_Glyphora::_nextSantaCoolTime[AgeSlot(ageIndex)];
  }
  // Each game begins again with the age's base chance, dropping what missed rolls had added.
  _santaPercentage = Constants_Glyphora::_santaPercentage[AgeSlot(ageIndex)];
}

engine::Routine PlaySceneManager::GiftOfferRoutine(int ageIndex) {
  co_await engine::WaitForSeconds(kGiftOfferDelay);
  // The gift is one level above the highest unlocked, but never the wonder: with a wonder level of
  // 9 and an unlock index of 8, the 9 is lowered to 8.
  int level = Data()._playerStat._unlockBuildingIndex[AgeSlot(ageIndex)] + 1;
  if (level == Constants_Glyphora::WonderLevel(ageIndex)) --level;
  const engine::Handle<PlaySceneManager> self = engine::MakeHandle(this);
  Hud().OfferStartingGift(level, [self, level] {
    PlaySceneManager* session = self.Get();
    // The answer can come long after the question, so both the session and the board are looked up
    // again, and a Yes without them does nothing.
    PlayBoardController* board = session != nullptr ? session->Board() : nullptr;
    if (board == nullptr) return;
    board->RandomConstructBuilding(level);
    // The gift changes the board: it is recorded as a state and stored at once, so a game ended
    // before its first move continues with the gift instead of dropping it and offering it again.
    board->SaveCurrentBuildingState();
    board->SavePrevTileData();
    Services().SendAnalyticsEvent("GiftPopupAd", "", "");
  });
}

int PlaySceneManager::GetNewBuildingCount(int ageIndex) {
  const PlayerStatistics& record = Data()._playerStat;
  if (ageIndex < 0 || ageIndex >= static_cast<int>(record._unlockBuildingRewardIndex.size())) return _newBuildingCount;
  const std::vector<std::int32_t>& rewards = record._unlockBuildingRewardIndex[AgeSlot(ageIndex)];
  // The unlock index is capped by the reward list, so the loop cannot read past its end; an empty
  // list gives -1 and the loop does not run. With unlock index 6 and the entries 0, 1, 0, 0 at
  // levels 3 to 6, the count is 3.
  const int last = std::min(record._unlockBuildingIndex[AgeSlot(ageIndex)], static_cast<int>(rewards.size()) - 1);
  int count = 0;
  for (int level = 3; level <= last; ++level) count += rewards[static_cast<std::size_t>(level)] == 0 ? 1 : 0;
  if (count < _newBuildingCount) return _newBuildingCount;
  _newBuildingCount = count;
  return count;
}

void PlaySceneManager::StartAge(int ageIndex) {
  if (ageIndex < 0 || ageIndex >= Constants_Glyphora::_ageCount) return;
  GameDataManager& data = Data();
  // The age goes into the record first, because RegenerateGame takes it from there and not from a
  // parameter.
  data._playerStat._selectedAgeIndex = ageIndex;
  data.SaveData(false);
  AgePictures::ReleaseAllBut(engine::Engine::Get().GetResources(), ageIndex);
  StartNewBoard(ageIndex);
  RegenerateGame();
}

void PlaySceneManager::StartNewBoard(int ageIndex) {
  PlayBoardController* board = Board();
  if (board == nullptr) return;
  const int size = Constants_Glyphora::_ageBoardSize[AgeSlot(ageIndex)];
  // Ages can differ in board size. A different size needs the board torn down and built anew,
  // while an equal size reuses the existing one.
  if (board->GetMapSize() != size) {
    board->DestroyBoard();
    board->InitBoard(size);
  } else {
    board->RegenerateBoard(ageIndex);
  }
}

// --- input

engine::Vec2 PlaySceneManager::SwipePoint(engine::Vec2 screenPixels) {
  // Screen pixels grow downwards; the swipe directions are read with y growing upwards.
  return {screenPixels.x, -screenPixels.y};
}

void PlaySceneManager::PointerDown() {
  // A press that arrives while swipes are locked is not remembered: its drag does nothing even
  // after the lock ends, and the player has to press again.
  if (!_isInputEnable || IsContinueOfferPending()) return;
  const engine::Vec2 point = SwipePoint(engine::Engine::Get().GetInput().PointerPosition());
  _startPos = {point.x, point.y, 0};
  _isSwipeStart = true;
}

void PlaySceneManager::PointerUp() { _isSwipeStart = false; }

// The four moves lie on the screen's diagonals. A drag from pixel (300, 500) to (240, 460) becomes
// (-60, 40) after SwipePoint and means Upper. A drag exactly along one axis has a zero component
// and gives None.
Direction PlaySceneManager::SwipeDirection(engine::Vec3 drag) {
  if (drag.x < 0 && drag.y > 0) return Direction::Upper;
  if (drag.x < 0 && drag.y < 0) return Direction::Left;
  if (drag.x > 0 && drag.y > 0) return Direction::Right;
  if (drag.x > 0 && drag.y < 0) return Direction::Lower;
  return Direction::None;
}

void PlaySceneManager::OnDrag() {
  if (!_isInputEnable || _isEvolveMode || !_isSwipeStart) return;
  const engine::Vec2 point = SwipePoint(engine::Engine::Get().GetInput().PointerPosition());
  // The whole drag since the press decides, so a wobble of a few pixels in the last step or a
  // hook at the end of the stroke does not turn the swipe.
  const engine::Vec3 drag = engine::Vec3{point.x, point.y, 0} - _startPos;
  if (drag.Length() <= kSwipeDistancePixels) return;
  // StartTurn clears _isSwipeStart, so one press makes at most one move. When the direction is
  // None it returns before that, and a later point of the same drag can still decide.
  StartTurn(SwipeDirection(drag));
}

void PlaySceneManager::ProcessSwipe(Direction dir) { StartTurn(dir); }

bool PlaySceneManager::IsBoardCovered() {
  // The play scene's quit question is the bottom handler of the back-key stack; every panel and
  // dialog pushes its own above it while it is open, so any other handler on top covers the board.
  const std::vector<VoidCallback>& handlers = AndroidBackButtonManager::GetSharedInstance().BackButtonEvents();
  // Callbacks are compared by value, so a freshly bound one matches the handler pushed in
  // OnCreated. An empty stack counts as uncovered.
  return !handlers.empty() && !(handlers.back() == VoidCallback::Bind(*this, &PlaySceneManager::BackButtonEvent));
}

void PlaySceneManager::PressMove(Direction dir) {
  // Pointer presses and swipes are taken by an open dialog's dim layer; keys and the pad reach
  // here directly, so they are held back by the same rule.
  if (dir == Direction::None || _isEvolveMode || IsBoardCovered()) return;
  // _isInputEnable is deliberately not tested on this path: it stays false as long as the pad is
  // the chosen control, and the test would block every pad press.
  StartTurn(dir);
}

bool PlaySceneManager::IsContinueOfferPending() const {
  const PlayBoardController* board = Board();
  return board != nullptr && board->IsContinueOfferPending();
}

void PlaySceneManager::StartTurn(Direction dir) {
  // Until the continue offer is answered the board is empty: a move then would play on it (and
  // an empty board has no move, which would end the game) instead of on the stored one.
  if (dir == Direction::None || IsContinueOfferPending()) return;
  // Locks swipes for the length of the turn. TurnRoutine unlocks them only under swipe control;
  // with the pad they stay locked.
  _isInputEnable = false;
  _isSwipeStart = false;
  // Keys and the pad can start a turn while an earlier one is still settling, so several ids may
  // be live at once. Finished ones are dropped here to keep the list short.
  std::erase_if(_turnRoutines, [](engine::RoutineId id) { return !engine::Engine::Get().Routines().IsRunning(id); });
  const engine::RoutineId id = StartRoutine(TurnRoutine(dir));
  if (id != 0) _turnRoutines.push_back(id);
}

bool PlaySceneManager::IsTurnRunning() const {
  const engine::RoutineScheduler& routines = engine::Engine::Get().Routines();
  // The list may still hold finished ids, as they are removed only at the next turn, so the
  // scheduler is asked about each one.
  return std::any_of(_turnRoutines.begin(), _turnRoutines.end(), [&](engine::RoutineId id) { return routines.IsRunning(id); });
}

void PlaySceneManager::OnUpdate(float) {
  // The camera is fitted first because the wand's hit test maps the pointer through it; after a
  // resize, an old camera size would pick the wrong tile.
  FitCameraToScreen();
  UpdateEvolveMode();
  UpdateKeys();
}

void PlaySceneManager::UpdateKeys() {
  const engine::Input& input = engine::Engine::Get().GetInput();
  using platform::Key;
  Direction dir = Direction::None;
  // At most one direction is taken per frame, with Up before Down, Left and Right. Without a key,
  // dir stays None and PressMove drops it.
  if (input.GetKeyDown(Key::Up)) {
    dir = Direction::Upper;
  } else if (input.GetKeyDown(Key::Down)) {
    dir = Direction::Lower;
  } else if (input.GetKeyDown(Key::Left)) {
    dir = Direction::Left;
  } else if (input.GetKeyDown(Key::Right)) {
    dir = Direction::Right;
  }
  PressMove(dir);
}

// --- the turn

int PlaySceneManager::SpawnLevel(int ageIndex) {
  // The first age always spawns level 2 and the second level 1. Later ages draw a number: below 90
  // gives level 1, otherwise level 2, so roughly one spawn in ten is the higher one.
  if (ageIndex == kStoneAge) return 2;
  if (ageIndex == kClassicalAge) return 1;
  return engine::Engine::Get().Random().Range(0, 100) < 90 ? 1 : 2;
}

engine::Routine PlaySceneManager::TurnRoutine(Direction dir) {
  PlayBoardController* board = Board();
  if (board == nullptr) co_return;
  board->MoveTileDirection(dir);
  if (board->GetMoveCount() > 0) {
    Services().PlaySimpleSound("Sounds/SFX/move");
    // The move count is cleared once it has been read, so the next turn's test sees only its own
    // moves.
    board->SetMoveCount(0);
    co_await engine::WaitForSeconds(kTurnSettleSeconds);
    // The board may have been destroyed during the wait, so the pointer from before it must not be
    // used again.
    board = Board();
    if (board == nullptr) co_return;
    if (IsSwipeControl()) _isInputEnable = true;
    board->Respawn(SpawnLevel(Data()._playerStat._selectedAgeIndex));
    Hud().SetScore(board->GetCurrentScore());
    RefreshItemButtons(*board);
    // Counted before RollSanta, which compares the count, this move included, with the cool time.
    ++_moveCount;
    RollSanta();
    co_return;
  }
  if (IsSwipeControl()) _isInputEnable = true;
  // Nothing moved in the chosen direction. While Upper or Left is still possible, the attempt
  // costs nothing and no building is spawned.
  if (board->CheckMovable(Direction::Upper) || board->CheckMovable(Direction::Left)) co_return;
  // The HUD answers false when it has no such screen, and the session then has to finish the game
  // itself or play would stop here.
  if (!Hud().OpenNoMoreMoves(Data()._playerStat._isAdViewSort)) EndGameWithoutResultScreen();
}

void PlaySceneManager::RefreshItemButtons(PlayBoardController& board) {
  Hud().SetItemButtonInteractable(ItemType::Undo, board.CanUndo());
  Hud().SetItemButtonInteractable(ItemType::Clear, board.CheckPossibleClearItem());
}

void PlaySceneManager::RollSanta() {
  if (_theme != Theme::SantaVill || !IsSantaMonth(engine::Engine::Get().GetClock().Now().month)) return;
  // With a cool time of 20, moves 1 to 19 do not roll and move 20 is the first that can. The -1
  // set after an appearance blocks further rolls.
  if (_santaCoolTime <= 0 || _moveCount < _santaCoolTime) return;
  const std::size_t age = AgeSlot(Data()._playerStat._selectedAgeIndex);
  const float roll = engine::Engine::Get().Random().Value();
  if (_santaPercentage > roll) {
    Hud().PlaySantaAction();
    GiftSessionLink::Get().PlaySantaAction();
    _santaPercentage = Constants_Glyphora::_santaPercentage[age];
    _santaCoolTime = -1;
    return;
  }
  // Each miss raises the chance for the next move: a base of 0.10 with a step of 0.05 makes the
  // third roll succeed below 0.20.
  _santaPercentage += Constants_Glyphora::_santaPlusPercentage[age];
}

void PlaySceneManager::StartSantaCoolTime() {
  // The cool time is compared with the total move count, so the wait is added to it: at move 45 a
  // wait of 20 allows the next roll at move 65.
  _santaCoolTime = _moveCount + Constants_Glyphora::_nextSantaCoolTime[AgeSlot(Data()._playerStat._selectedAgeIndex)];
}

void PlaySceneManager::EndGameWithoutResultScreen() {
  PlayBoardController* board = Board();
  if (board == nullptr) return;
  platform::LogInfo("Game Over");
  GameDataManager& data = Data();
  PlayerStatistics& record = data._playerStat;
  record._isAdViewSort = false;
  // The cleared history and the record with the new best are stored in one commit.
  auto group = data.SaveGroup();
  data.SetUndoData("");
  data.SetPrevScoreData("");
  board->ClearPrevData();
  // The final score and highest level must be read before RegenerateBoard below starts the next
  // game on the same board.
  record._bestScore = std::max(record._bestScore, board->GetCurrentScore());
  _lastFinishedGame = {record._selectedAgeIndex, board->GetCurrentScore(), board->GetCurrentMaxLevel()};
  ++_finishedGameCount;
  data.SaveData(true);
  group.Commit();
  board->RegenerateBoard(record._selectedAgeIndex);
  RegenerateGame();
}

// --- the magic wand's choice

void PlaySceneManager::SetOnOffEvolveMode(bool isEvolveMode) {
  // Setting the same state twice does nothing, so the cancel handler is pushed once per choice and
  // removed only after it was pushed.
  if (isEvolveMode == _isEvolveMode) return;
  _isEvolveMode = isEvolveMode;
  // A swipe begun before the switch must not go on as a move after it.
  _isSwipeStart = false;
  // While the wand waits for a choice the back key cancels it, as its cancel button does, and
  // keeps the item; the next press reaches the quit question.
  AndroidBackButtonManager& backKey = AndroidBackButtonManager::GetSharedInstance();
  const VoidCallback cancel = VoidCallback::Bind(*this, &PlaySceneManager::LeaveEvolveMode);
  if (isEvolveMode) {
    backKey.SetBackButtonEvent(cancel);
  } else {
    backKey.RemoveBackButtonEvent(cancel);
  }
  Hud().SetOnOffItemButtonLevelUpState(isEvolveMode);
}

TileController* PlaySceneManager::TileUnderPointer() const {
  engine::Engine& engine = engine::Engine::Get();
  const engine::Vec3 world = engine.MainCamera().ScreenToWorld(engine.GetInput().PointerPosition(), engine.ScreenSize());
  engine::SceneObject* hit = engine.HitTest({world.x, world.y});
  // Gives null both when nothing lies under the pointer and when the object hit is not a tile.
  return hit != nullptr ? hit->GetComponent<TileController>() : nullptr;
}

void PlaySceneManager::UpdateEvolveMode() {
  if (!_isEvolveMode) return;
  const engine::Input& input = engine::Engine::Get().GetInput();
  // Press and release are separate tests, so a tap that begins and ends within one frame is still
  // handled.
  if (input.PointerWentDown()) _touchedTile = engine::MakeHandle(TileUnderPointer());
  if (!input.PointerWentUp()) return;
  TileController* tile = TileUnderPointer();
  PlayBoardController* board = Board();
  // The release must be on the tile that was pressed. Sliding to another tile, or off the board,
  // leaves the wand waiting and the item unspent.
  if (tile == nullptr || !_touchedTile.Refers(tile) || board == nullptr) return;
  BuildingController* building = tile->GetBuilding();
  if (building == nullptr || !board->CanRaiseWithWand(*building)) return;
  RaiseChosenBuilding(*tile);
}

void PlaySceneManager::RaiseChosenBuilding(TileController& tile) {
  // The caller must have checked that the board and the tile's building exist; both are
  // dereferenced here without a test.
  PlayBoardController& board = *Board();
  BuildingController& building = *tile.GetBuilding();
  SetOnOffEvolveMode(false);
  Services().PlaySimpleSound("Sounds/SFX/stick");
  board.PlusOneLevel(building);
  building.ApplyLevel();
  // Recorded after the level has been raised, so the newest state in the undo history contains the
  // wand's result.
  board.SaveCurrentBuildingState();
  board.SetOnOffPlusItemBoard(false);
  GameDataManager& data = Data();
  // The item is spent only at this point, once a building has been raised; leaving the mode in any
  // other way keeps it.
  data._playerStat._levelUpItemCount -= 1;
  data.SaveData(false);
  Hud().SetItemCount(ItemType::LevelUp, data._playerStat._levelUpItemCount);
  RefreshItemButtons(board);
}

// --- the board's upward calls

void PlaySceneManager::OnWonderBuilt(BuildingController& building) { SetZoom(building, false); }
// These calls arrive through the listener set in OnCreated. Each one looks up the current HUD or
// services, so one registered later receives them without the board being told.
void PlaySceneManager::SetBuildingInfoButton(int currentCount, int maxCount, int newCount) {
  Hud().SetBuildingInfoButton(currentCount, maxCount, newCount);
}
void PlaySceneManager::StartRewardFX(engine::SceneObject& building) { Hud().StartRewardFX(building); }
void PlaySceneManager::SetScore(int score) { Hud().SetScore(score); }
void PlaySceneManager::SetItemButtonInteractable(ItemType itemType, bool interactable) {
  Hud().SetItemButtonInteractable(itemType, interactable);
}
void PlaySceneManager::PlaySimpleSound(std::string_view path) { Services().PlaySimpleSound(path); }
void PlaySceneManager::SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  Services().SendAnalyticsEvent(name, parameter, value);
}

}  // namespace glyphora
