/*
 * Drives the screen shown when the board has no move left, with buttons to align the board, return
 * to the game or end it. SetOnUI puts the HUD aside and takes the back key; LeaveScreen undoes the
 * screen's own part of that, and each button handler reaches it, directly or through CloseUI.
 * CloseUI also brings the main interface back, while the exit path leaves it to the result screen.
 * The state kept between calls is whether the screen is showing, whether it was opened before its
 * start, and the exit button's first position.
 */
#include "ui/result/NoMoreMoveUIController.h"

#include <vector>

#include "board/PlayBoardController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/Picture.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/hud/HudPanels.h"
#include "ui/hud/HudPart.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

constexpr int kPadControl = 2;

void PlayButtonSound() { AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false); }

}  // namespace

NoMoreMoveUIController* NoMoreMoveUIController::_sharedInstnace = nullptr;

NoMoreMoveUIController::~NoMoreMoveUIController() {
  if (_sharedInstnace == this) _sharedInstnace = nullptr;
}

void NoMoreMoveUIController::OnCreated() {
  _sharedInstnace = this;
  _alignButton = FindHudPart<engine::Button>(Owner(), "Popup/Button_Align");
  _backToGame = FindHudPart<engine::Button>(Owner(), "Popup/Button_ReturnToGame");
  _exitButton = FindHudPart<engine::Button>(Owner(), "Popup/Button_Exit");
  // Each part is tested, so a scene that lacks a button still gets a working screen with the
  // others.
  if (_alignButton != nullptr) _alignButton->AddListener(*this, [this] { OnAlignButton(); });
  if (_backToGame != nullptr) _backToGame->AddListener(*this, [this] { OnBackToGameButton(); });
  if (_exitButton != nullptr) {
    _exitButton->AddListener(*this, [this] { OnExitButton(); });
    // Kept because SetOnUI moves the button to 0 when the align button is hidden, and needs this
    // value to put it back.
    orignalXPos = _exitButton->Owner().LayoutPosition().x;
  }
}

void NoMoreMoveUIController::OnStarted() {
  // SetOnUI may have come before the start; hiding then would close a screen that was just opened.
  if (!_shownBeforeStart) Hide();
  DecodePictures();
}

// Pictures are otherwise decoded when first drawn; this screen's would all be in the frame
// that opens it.
void NoMoreMoveUIController::DecodePictures() {
  std::vector<engine::Image*> images;
  Owner().GetComponentsInChildren(images);
  engine::Resources& resources = engine::Engine::Get().GetResources();
  for (const engine::Image* image : images) {
    // The returned texture is not used; the call is made so that decoding happens now.
    if (const engine::Picture* picture = image->GetPicture()) resources.TextureOf(*picture);
  }
}

void NoMoreMoveUIController::OnDestroyed() {
  if (_sharedInstnace == this) _sharedInstnace = nullptr;
}

// Without game data the answer is false, so the controller pictures are left alone.
bool NoMoreMoveUIController::IsPadControl() const {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  return data != nullptr && data->GetController() == kPadControl;
}

void NoMoreMoveUIController::Hide() {
  _isShowing = false;
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void NoMoreMoveUIController::SetOnUI(bool alreadyAligned) {
  // Must be noted while opening, since OnStarted reads it to decide whether to hide.
  _shownBeforeStart = !IsStarted();
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/popup", 1, false);
  PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance();
  if (IsPadControl() && hud != nullptr) PlaySceneUIController::CurrentPanels().SetControllerImagesVisible(false);
  if (hud != nullptr) hud->SetOnOffMainUI(false);
  _isShowing = true;
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  if (_alignButton != nullptr) _alignButton->Owner().SetActive(!alreadyAligned);
  if (_exitButton != nullptr) {
    engine::SceneObject& exit = _exitButton->Owner();
    // With the align button hidden, exit moves to x = 0; otherwise it returns to its first x. The
    // y is kept in both cases.
    exit.SetLayoutPosition({alreadyAligned ? 0.0f : orignalXPos, exit.LayoutPosition().y});
  }
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(*this, &NoMoreMoveUIController::BackButtonEvent));
}

// The part of leaving that closing and exiting share. It does not bring the main interface back;
// that is left to the caller.
void NoMoreMoveUIController::LeaveScreen() {
  Hide();
  if (IsPadControl()) PlaySceneUIController::CurrentPanels().SetControllerImagesVisible(true);
  // Bound to the same object and method as in SetOnUI, to name the handler that was set there.
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(VoidCallback::Bind(*this, &NoMoreMoveUIController::BackButtonEvent));
}

void NoMoreMoveUIController::CloseUI() {
  LeaveScreen();
  if (PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance()) hud->SetOnOffMainUI(true);
}

void NoMoreMoveUIController::BackButtonEvent() { CloseUI(); }

void NoMoreMoveUIController::OnAlignButton() {
  PlayButtonSound();
  GameDataManager* data = GameDataManager::GetSharedInstance();
  PlayBoardController* board = PlayBoardController::GetSharedInstance();
  LoadingUIController* loading = LoadingUIController::SharedInstance();
  if (loading != nullptr) loading->SetOnOffLoadingUI(true);
  // Set before SaveData, so the stored record has the flag together with the aligned board.
  // OnExitButton clears it again.
  if (data != nullptr) data->_playerStat._isAdViewSort = true;
  if (board != nullptr) {
    // The order matters: the board is sorted, its new state is recorded, and then SaveData runs;
    // saving earlier would miss the sorted board.
    board->SortBuilding();
    board->SaveCurrentBuildingState();
  }
  if (data != nullptr) data->SaveData(false);
  // The loading cover goes before CloseUI brings the interface back.
  if (loading != nullptr) loading->SetOnOffLoadingUI(false);
  CloseUI();
}

void NoMoreMoveUIController::OnBackToGameButton() {
  PlayButtonSound();
  // Comes on top of the controller images that LeaveScreen, called by CloseUI, shows again.
  if (IsPadControl()) PlaySceneUIController::CurrentPanels().SetControllerVisible(true);
  CloseUI();
}

void NoMoreMoveUIController::OnExitButton() {
  PlayButtonSound();
  platform::LogInfo("Game Over");
  PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance();
  if (hud != nullptr) hud->SetResultUIState();
  if (PlayBoardController* board = PlayBoardController::GetSharedInstance()) board->PlayClearAction();
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) {
    // Cleared and saved at once, so the flag does not carry over from the game that ends here.
    data->_playerStat._isAdViewSort = false;
    data->SaveData(false);
  }
  // The item bar and the bottom bar stay where the result screen sends them.
  LeaveScreen();
  // Just the top part returns, in place of the whole main interface that CloseUI would show.
  if (hud != nullptr) hud->SetOnOffTopUI(true);
}

}  // namespace glyphora
