/*
 * Runs the special-age panel and the HUD changes that go with it. Requests from the router hook,
 * the back button and the panel's own button meet in SetOnOffSpecialAgeSelectUI, which opens the
 * panel only while the open flag is clear. Opening hides the rival panels, slides the HUD aside
 * and registers for the back button; closing slides the HUD back and hides the panel after a
 * delay. The counter _closings ties each delayed hide to the close that started it, so a newer
 * open or close cancels it.
 */
#include "ui/ages/SpecialAgePopupUIController.h"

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
#include "ui/ages/AgeSelectPopupUIController.h"
#include "ui/ages/AgeChangeQuestion.h"
#include "ui/ages/AgeSelectSession.h"
#include "ui/ages/AgeSelectSlide.h"
#include "ui/moregames/MoreGamesUIController.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

void PlaySound(const std::string& path) { AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false); }

}  // namespace

SpecialAgePopupUIController* SpecialAgePopupUIController::_sharedInstance = nullptr;

void SpecialAgePopupUIController::OnCreated() {
  _sharedInstance = this;
  FindParts();
  if (_backButton != nullptr) _backButton->AddListener(*this, [this] { OnBackButton(); });
  if (_specialAgeEgyptSelectButton != nullptr) _specialAgeEgyptSelectButton->AddListener(*this, [this] { OnAgeButton(kEgyptAge); });
  if (_specialAgeChinaSelectButton != nullptr) _specialAgeChinaSelectButton->AddListener(*this, [this] { OnAgeButton(kChinaAge); });
  // The hook holds a handle rather than a plain pointer, and its result tells the caller whether a
  // panel was there to answer.
  HudPanelRouter::Get().specialAgeSelect = [self = engine::MakeHandle(this)] {
    SpecialAgePopupUIController* panel = self.Get();
    if (panel != nullptr) panel->SetOnOffSpecialAgeSelectUI(true);
    return panel != nullptr;
  };
}

void SpecialAgePopupUIController::FindParts() {
  engine::SceneObject& root = Owner();
  const auto findButton = [&root](const std::string& path) {
    return engine::FindPart<engine::Button>(root, path, "SpecialAgePopupUIController");
  };
  _backButton = findButton("BackButton");
  _specialAgeEgyptSelectButton = findButton("SpecialAgeButton0");
  _specialAgeChinaSelectButton = findButton("SpecialAgeButton1");
  _selectedImage = root.Find("SelectedImage");
  if (_selectedImage == nullptr) platform::LogWarning("SpecialAgePopupUIController: missing \"" + root.Path() + "/SelectedImage\"");
}

void SpecialAgePopupUIController::OnStarted() {
  Owner().SetLayoutPosition({0, 0});
  SetSpecailAgeButtonState();
  RefreshUnlockMarks();
  // An open request may arrive before the start; the flag is then already set and the panel stays
  // visible.
  if (!_isSpecialAgePopUIOn) Owner().SetActive(false);
}

void SpecialAgePopupUIController::OnDestroyed() {
  // Only the instance that still holds the shared pointer clears it, so an older panel that goes
  // late does not cut off the hook of a newer one.
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().specialAgeSelect = nullptr;
}

engine::Button* SpecialAgePopupUIController::AgeButton(int index) const {
  if (index == 0) return _specialAgeEgyptSelectButton;
  if (index == 1) return _specialAgeChinaSelectButton;
  return nullptr;
}

void SpecialAgePopupUIController::SetVisiblePopUp(bool isVisible) {
  SetSpecailAgeButtonState();
  _isSpecialAgePopUIOn = isVisible;
  Owner().SetActive(isVisible);
}

void SpecialAgePopupUIController::SetSpecailAgeButtonState() {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  // Only ever shown here: once on screen the marker stays for the life of the scene.
  if (data != nullptr && data->GetIsUpdateAge() && _specialAgeChinaSelectButton != nullptr) {
    for (const char* path : {"UpdateImage", "UpdateImage/Text"}) {
      if (engine::SceneObject* marker = _specialAgeChinaSelectButton->Owner().Find(path)) marker->SetActive(true);
    }
  }
  if (_selectedImage == nullptr) return;
  // Without game data the age falls back to 0, which is not a special age, so the marker is
  // hidden.
  const int age = data != nullptr ? data->_playerStat._selectedAgeIndex : 0;
  const bool isSpecial = age == kEgyptAge || age == kChinaAge;
  _selectedImage->SetActive(isSpecial);
  // One image serves both buttons and is moved to the right row: age 6 puts it at y 454, age 7 at
  // y 302.
  if (isSpecial) _selectedImage->SetLayoutPosition({kMarkerX, age == kEgyptAge ? kEgyptMarkerY : kChinaMarkerY});
}

void SpecialAgePopupUIController::SetOnUnlockedImage(int index, bool isEnabled) {
  engine::Button* button = AgeButton(index);
  if (button == nullptr) return;
  for (const char* path : {"UnlockedImage", "UnlockedImage/Text"}) {
    if (engine::SceneObject* marker = button->Owner().Find(path)) marker->SetActive(isEnabled);
  }
}

void SpecialAgePopupUIController::RefreshUnlockMarks() {
  SetOnUnlockedImage(0, true);
  SetOnUnlockedImage(1, true);
}

// --- the HUD's side of the tab

void SpecialAgePopupUIController::SetOnOffSpecialAgeSelectUI(bool isOn) {
  // True while the flag is set takes the close branch, so asking for an open panel again closes
  // it. The flag stays set during the delay after a close, and a request in that time counts as
  // another close.
  if (isOn && !_isSpecialAgePopUIOn) {
    OpenPanel();
  } else {
    ClosePanel();
  }
}

void SpecialAgePopupUIController::OpenPanel() {
  // Cancels a delayed hide still waiting from an earlier close, which would otherwise hide the
  // panel just opened.
  ++_closings;
  AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kSpecialAgeTab);
  if (AgeSelectPopupUIController* regular = AgeSelectPopupUIController::GetSharedInstance()) regular->SetVisiblePopUp(false);
  SetVisiblePopUp(true);
  if (MoreGamesUIController* moreGames = MoreGamesUIController::GetSharedInstance()) moreGames->Dismiss();
  AgeSelectSlide::SetMainUIAside(true);
  AgeSelectSlide::SetBoardAside(true);
  // Cleared only after SetVisiblePopUp has read the flag above; the other way round, a flag set
  // since the start would be lost before the China button could show its marker.
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) data->SetIsUpdateAge(false);
  PlaySound("Sounds/SFX/popup");
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &SpecialAgePopupUIController::SpecailAgeSelectUIBackButtonEvent));
}

void SpecialAgePopupUIController::ClosePanel() {
  AgeSelectSlide::SetMainUIAside(false);
  RefreshUnlockMarks();
  AgeSelectSlide::RefreshSpecialTabMarkers();
  AgeSelectSlide::SetBoardAside(false);
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &SpecialAgePopupUIController::SpecailAgeSelectUIBackButtonEvent));
  // The open flag stays set until the panel is hidden, once the main interface has slid back.
  if (Owner().IsActiveInHierarchy()) {
    // Each close takes a new number, so of several closes in a row only the last one's routine
    // hides the panel.
    StartRoutine(AgeButtonOff(++_closings));
  } else {
    // A panel that is not on screen has nothing to wait for, so the idle looks and the cleared
    // flag take effect at once.
    AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kNoTab);
    _isSpecialAgePopUIOn = false;
  }
}

engine::Routine SpecialAgePopupUIController::AgeButtonOff(int closing) {
  // The wait lasts 0.3 seconds, the same as the slide of the main interface, so the panel goes
  // once the interface is back.
  co_await engine::WaitForSeconds(kTabsIdleDelay);
  if (closing != _closings) co_return;
  AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kNoTab);
  SetVisiblePopUp(false);
}

void SpecialAgePopupUIController::SpecailAgeSelectUIBackButtonEvent() { SetOnOffSpecialAgeSelectUI(false); }

// --- buttons

void SpecialAgePopupUIController::OnBackButton() {
  PlaySound("Sounds/SFX/button");
  SetOnOffSpecialAgeSelectUI(false);
}

void SpecialAgePopupUIController::OnAgeButton(int ageIndex) {
  PlaySound("Sounds/SFX/button");
  // The counter is zeroed as soon as an age button is pressed, before the question is asked, so it
  // stays at 0 whatever the answer is.
  if (AgeSelectSession* session = AgeSelectSession::Current()) session->SetNewBuildingCount(0);
  RefreshUnlockMarks();
  AgeSelectSlide::RefreshSpecialTabMarkers();
  // Closing is left to the callback handed to the question; this method itself leaves the panel
  // open.
  AskToStartAge(*this, "SpecialAgePopupUIController", ageIndex, [this] { SetOnOffSpecialAgeSelectUI(false); });
}

}  // namespace glyphora
