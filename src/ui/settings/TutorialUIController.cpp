/*
 * Opens and closes one page by switching its scene object on or off and moving it between the
 * origin and a parking position. Creation fills the HUD router's tutorial slot with a function
 * that opens the page, while the OK button and the back key both end in CloseUI. Opening registers
 * the back-key callback and closing removes it, so the two calls belong together.
 */
#include "ui/settings/TutorialUIController.h"

#include "data/GameDataManager.h"
#include "engine/FindPart.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "services/AudioManager.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {

TutorialUIController* TutorialUIController::_sharedInstance = nullptr;

void TutorialUIController::OnCreated() {
  _sharedInstance = this;
  _okButton = engine::FindPart<engine::Button>(Owner(), "BackgroundImage/OKButton", "TutorialUIController");
  if (_okButton != nullptr) _okButton->AddListener(*this, [this] { OnOkButton(); });
  const engine::Handle<TutorialUIController> self = engine::MakeHandle(this);
  // The slot keeps a handle, so a call that finds the page gone returns false instead of using a
  // dead pointer.
  HudPanelRouter::Get().tutorial = [self] {
    TutorialUIController* panel = self.Get();
    if (panel == nullptr) return false;
    panel->SetOnTutorial();
    return true;
  };
}

void TutorialUIController::OnDestroyed() {
  // A newer page that took over the shared pointer has filled the slot as well, and clearing it
  // here would cut that page off.
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().tutorial = nullptr;
}

void TutorialUIController::OnStarted() {
  // A page opened before its scene started (the first-play call) stays open.
  if (!_shownBeforeStart) Hide();
}

bool TutorialUIController::IsShown() const { return Owner().IsActiveSelf(); }

void TutorialUIController::SetOnTutorial() {
  // OnStarted reads this: without it, a page opened before its start would be hidden again.
  _shownBeforeStart = !IsStarted();
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/popup", 1, false);
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &TutorialUIController::BackButtonEvent));
}

void TutorialUIController::Hide() {
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void TutorialUIController::CloseUI() {
  Hide();
  // The flag is written only while it is still set, so later closings change no data.
  if (GameDataManager* data = GameDataManager::GetSharedInstance(); data != nullptr && data->GetIsFirstPlay()) {
    data->SetIsFirstPlay(false);
  }
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &TutorialUIController::BackButtonEvent));
}

void TutorialUIController::BackButtonEvent() { CloseUI(); }

void TutorialUIController::OnOkButton() {
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false);
  CloseUI();
}

}  // namespace glyphora
