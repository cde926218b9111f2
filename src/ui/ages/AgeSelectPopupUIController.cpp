/*
 * Runs the regular-age panel from its tab to the start of a new age. The HUD router, the back key,
 * the back button and the cover all end in SetOnOffAgeSelectUI, which picks OpenPanel or
 * ClosePanel from the open flag. Opening takes effect at once, while closing clears the flag first
 * and hides the panel after a delay; a counter shared by both tells a waiting routine that it is
 * out of date. An age button goes through AskToStartAge, whose yes closes the panel by the same
 * path.
 */
#include "ui/ages/AgeSelectPopupUIController.h"

#include <string>
#include <utility>

#include "data/GameDataManager.h"
#include "engine/FindPart.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "session/PlaySceneHud.h"
#include "ui/ages/AgeChangeQuestion.h"
#include "ui/ages/AgeSelectSession.h"
#include "ui/ages/AgeSelectSlide.h"
#include "ui/moregames/MoreGamesUIController.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/ages/SpecialAgePopupUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

void PlaySound(const std::string& path) { AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false); }

// Falls back to age 0 without game data, so the marker then sits on the first button.
int SelectedAge() {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  return data != nullptr ? data->_playerStat._selectedAgeIndex : 0;
}

}  // namespace

AgeSelectPopupUIController* AgeSelectPopupUIController::_sharedInstance = nullptr;

void AgeSelectPopupUIController::OnCreated() {
  _sharedInstance = this;
  // Has to come first, since the listeners go on the pointers it fills; a button that stays null
  // is passed over.
  FindParts();
  if (_backButton != nullptr) _backButton->AddListener(*this, [this] { OnBackButton(); });
  for (int i = 0; i < kAgeButtonCount; ++i) {
    engine::Button* button = _ageSelectButton[static_cast<std::size_t>(i)];
    if (button != nullptr) button->AddListener(*this, [this, i] { OnAgeButton(i); });
  }
  // The router may outlive this panel, so it holds a handle and gets false once the panel is gone
  // instead of calling into it.
  HudPanelRouter::Get().ageSelect = [self = engine::MakeHandle(this)] {
    AgeSelectPopupUIController* panel = self.Get();
    if (panel != nullptr) panel->SetOnOffAgeSelectUI(true);
    return panel != nullptr;
  };
}

void AgeSelectPopupUIController::FindParts() {
  engine::SceneObject& root = Owner();
  const auto findButton = [&root](const std::string& path) {
    return engine::FindPart<engine::Button>(root, path, "AgeSelectPopupUIController");
  };
  _backButton = findButton("BackButton");
  for (int i = 0; i < kAgeButtonCount; ++i) _ageSelectButton[static_cast<std::size_t>(i)] = findButton("AgeButton" + std::to_string(i));
  _selectedImage = root.Find("SelectedImage");
  if (_selectedImage == nullptr) platform::LogWarning("AgeSelectPopupUIController: missing \"" + root.Path() + "/SelectedImage\"");
}

void AgeSelectPopupUIController::OnStarted() {
  SetAgeButtonState();
  if (engine::SceneObject* cover = AgeSelectSlide::CoverButton()) {
    if (engine::Button* button = cover->GetComponent<engine::Button>()) button->AddListener(*this, [this] { OnCoverButton(); });
  }
  // The panel waits hidden until its tab opens it, unless something opened it already.
  if (!_isAgePopUIOn) Owner().SetActive(false);
}

void AgeSelectPopupUIController::OnDestroyed() {
  // When a newer panel has already taken over, the older one's end must leave the shared pointer
  // and the router entry to it.
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().ageSelect = nullptr;
}

void AgeSelectPopupUIController::SetVisiblePopUp(bool isVisible) {
  for (engine::Button* button : _ageSelectButton) {
    if (button != nullptr) button->SetInteractable(isVisible);
  }
  SetAgeButtonState();
  _isAgePopUIOn = isVisible;
  Owner().SetActive(isVisible);
}

void AgeSelectPopupUIController::SetAgeButtonState() {
  if (_selectedImage == nullptr) return;
  const int age = SelectedAge();
  const bool isRegular = age >= 0 && age < kAgeButtonCount;
  _selectedImage->SetActive(isRegular);
  // Age 2 puts the marker at 514 - 152 * 2 = 210; an age outside 0-5 hides it.
  if (isRegular) _selectedImage->SetLayoutPosition({kMarkerX, kMarkerTopY - kMarkerStepY * static_cast<float>(age)});
}

void AgeSelectPopupUIController::SetOnUnlockedImage(int index, bool isEnabled) {
  if (index < 0 || index >= kAgeButtonCount) return;
  engine::Button* button = _ageSelectButton[static_cast<std::size_t>(index)];
  if (button == nullptr) return;
  for (const char* path : {"UnlockedImage", "UnlockedImage/Text"}) {
    if (engine::SceneObject* marker = button->Owner().Find(path)) marker->SetActive(isEnabled);
  }
}

// --- the HUD's side of the tab

void AgeSelectPopupUIController::SetOnOffAgeSelectUI(bool isOn) {
  if (isOn && !_isAgePopUIOn) {
    OpenPanel();
  } else {
    ClosePanel();
  }
}

void AgeSelectPopupUIController::OpenPanel() {
  // Moves the counter on so that a closing still waiting in AgeButtonOff stops: after a first
  // opening (1) the closing gets 2, reopening makes it 3, and 2 no longer matches.
  ++_closings;
  AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kAgeTab);
  SetVisiblePopUp(true);
  if (SpecialAgePopupUIController* special = SpecialAgePopupUIController::GetSharedInstance()) special->SetVisiblePopUp(false);
  if (MoreGamesUIController* moreGames = MoreGamesUIController::GetSharedInstance()) moreGames->Dismiss();
  AgeSelectSlide::SetMainUIAside(true);
  AgeSelectSlide::SetBoardAside(true);
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) data->SetIsUpdateAge(false);
  PlaySound("Sounds/SFX/popup");
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &AgeSelectPopupUIController::AgeSelectUIBackButtonEvent));
}

void AgeSelectPopupUIController::ClosePanel() {
  AgeSelectSlide::SetMainUIAside(false);
  for (int i = 0; i < kAgeButtonCount; ++i) SetOnUnlockedImage(i, false);
  AgeSelectSlide::RefreshAgeTabMarkers();
  AgeSelectSlide::SetBoardAside(false);
  // Cleared before the delay, so a tab press during the wait opens the panel again rather than
  // closing it twice.
  _isAgePopUIOn = false;
  // The back key's entry is taken off with a callback built from the same object and method as in
  // OpenPanel; the two must change together.
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &AgeSelectPopupUIController::AgeSelectUIBackButtonEvent));
  // The panel is drawn above the HUD, so it stays until the main interface has slid back.
  if (Owner().IsActiveInHierarchy()) {
    StartRoutine(AgeButtonOff(++_closings));
  } else {
    // A hidden panel has nothing left to tidy up, so only the tab looks are reset.
    AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kNoTab);
  }
}

engine::Routine AgeSelectPopupUIController::AgeButtonOff(int closing) {
  co_await engine::WaitForSeconds(kTabsIdleDelay);
  // A newer opening or closing has moved the counter by now; the flag is checked as well because
  // SetVisiblePopUp and SetAgePopupOnOff can set it without touching the counter.
  if (closing != _closings || _isAgePopUIOn) co_return;
  AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kNoTab);
  if (SpecialAgePopupUIController* special = SpecialAgePopupUIController::GetSharedInstance()) special->SetVisiblePopUp(false);
  SetVisiblePopUp(false);
}

void AgeSelectPopupUIController::AgeSelectUIBackButtonEvent() { SetOnOffAgeSelectUI(false); }

// --- buttons

void AgeSelectPopupUIController::OnBackButton() {
  PlaySound("Sounds/SFX/button");
  SetOnOffAgeSelectUI(false);
}

void AgeSelectPopupUIController::OnCoverButton() {
  // The cover serves all three panels, so a press closes each; this panel runs its closing steps
  // even when it was not open.
  SetOnOffAgeSelectUI(false);
  if (SpecialAgePopupUIController* special = SpecialAgePopupUIController::GetSharedInstance()) {
    special->SetOnOffSpecialAgeSelectUI(false);
  }
  MoreGamesUIController* moreGames = MoreGamesUIController::GetSharedInstance();
  if (moreGames != nullptr && moreGames->IsOpen()) moreGames->SetOnOffMoreGamesUI(false);
}

void AgeSelectPopupUIController::OnAgeButton(int ageIndex) {
  PlaySound("Sounds/SFX/button");
  AgeSelectSession* session = AgeSelectSession::Current();
  // The next game start counts the waiting rewards afresh for its age.
  if (session != nullptr) session->SetNewBuildingCount(0);
  // The panel is captured as a bare pointer, which holds because the answer is bound to this panel
  // and dropped once it is gone.
  AskToStartAge(*this, "AgeSelectPopupUIController", ageIndex, [this] { SetOnOffAgeSelectUI(false); });
}

}  // namespace glyphora
