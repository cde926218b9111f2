/*
 * Opens and closes the pause panel and keeps its back-key handler in step. The play button and the
 * back key both end in CloseUI, which hides the panel and takes the handler off the stack.
 */
#include "ui/dialogs/PauseUIController.h"

#include "engine/FindPart.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "services/AudioManager.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {

PauseUIController* PauseUIController::_sharedInstance = nullptr;

void PauseUIController::OnCreated() {
  _sharedInstance = this;
  _playButton = engine::FindPart<engine::Button>(Owner(), "Button_Play", "PauseUIController");
  if (_playButton != nullptr) _playButton->AddListener(*this, [this] { OnPlayButton(); });
}

void PauseUIController::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void PauseUIController::OnStarted() {
  // A panel opened before its scene started stays open.
  if (!_shownBeforeStart) Hide();
}

void PauseUIController::SetOnSettingUI() {
  // OnStarted hides the panel unless this is set, so an opening that comes before the start has to
  // be recorded here.
  _shownBeforeStart = !IsStarted();
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &PauseUIController::BackButtonEvent));
}

void PauseUIController::Hide() {
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void PauseUIController::CloseUI() {
  Hide();
  // After a back key press the handler is already off the stack, unless it was the last one; this
  // removal covers that case and the play button.
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &PauseUIController::BackButtonEvent));
}

void PauseUIController::BackButtonEvent() { CloseUI(); }

void PauseUIController::OnPlayButton() {
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false);
  CloseUI();
}

}  // namespace glyphora
