/*
 * Fills and shows the notice that tells the player which item arrived and how many. OnCreated
 * looks up the parts and publishes the shared instance, SetOnUI fills the panel and takes the back
 * key, and the confirm button leads through OnConfirmButton to CloseUI, which undoes both. The
 * _isOpen flag ties these together: SetOnUI sets it, Hide clears it, and OnStarted reads it to
 * leave a notice that is already showing alone.
 */
#include "ui/gifts/GetItemUIController.h"

#include <string>
#include <string_view>
#include <vector>

#include "board/SpriteChangeController.h"
#include "engine/FindPart.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/KorveltaUtility.h"
#include "services/LocalizationManager.h"
#include "services/TextLocalizationController.h"
#include "ui/ages/AgeSelectSession.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

constexpr const char* kLog = "GetItemUIController: ";

void PlaySound(const std::string& path) { AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false); }

template <class T>
T* FindPart(engine::SceneObject& root, const std::string& path) {
  return engine::FindPart<T>(root, path, "GetItemUIController");
}

struct ItemLook {
  const char* nameId;
  int picture;
};

// Undo shares the return after the switch with any value outside the enumerators, so a caller
// always gets a usable text id and picture. LevelUp, for example, gives "Main_Wand" and picture 2.
ItemLook LookOf(ItemType itemType) {
  switch (itemType) {
    case ItemType::Clear: return {"Main_Cleaner", 1};
    case ItemType::LevelUp: return {"Main_Wand", 2};
    case ItemType::Undo: break;
  }
  return {"Main_Undo", 0};
}

}  // namespace

GetItemUIController* GetItemUIController::_sharedInstance = nullptr;

void GetItemUIController::OnCreated() {
  _sharedInstance = this;
  engine::SceneObject& root = Owner();
  _scriptText = FindPart<TextLocalizationController>(root, "BackgroundImage/ScriptText");
  _itemIconImage = FindPart<SpriteChangeController>(root, "BackgroundImage/IconImage");
  _confirmButton = FindPart<engine::Button>(root, "BackgroundImage/ConfirmButton");
}

void GetItemUIController::OnStarted() {
  // SetOnUI may run before this start step. Without the _isOpen checks here and below, the
  // filled-in text would go back to the raw template and the open notice would be hidden.
  if (_scriptText != nullptr && !_isOpen) _scriptText->SetLocalizationString("Next_Text");
  if (_confirmButton != nullptr) _confirmButton->AddListener(*this, [this] { OnConfirmButton(); });
  if (!_isOpen) Hide();
}

void GetItemUIController::OnDestroyed() {
  // A newer instance may have taken the shared pointer already, so only the current holder clears
  // it.
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void GetItemUIController::SetOnUI(ItemType itemType, int count) {
  if (AgeSelectSession* session = AgeSelectSession::Current()) session->SetOnOffEvolveMode(false);
  PlaySound("Sounds/SFX/popup");
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  _isOpen = true;
  _itemType = itemType;
  const ItemLook look = LookOf(itemType);
  if (_itemIconImage != nullptr) _itemIconImage->SetSprite(look.picture, false);
  if (_scriptText != nullptr) {
    LocalizationManager& texts = LocalizationManager::GetSharedInstance();
    // The label takes the language's font from its id, then the filled-in notice.
    _scriptText->SetLocalizationString("Next_Text");
    std::string script = texts.GetLocalizedString("Next_Text");
    // "*" becomes the item's localized name, then "@" becomes the count: for Clear and 3, the text
    // of "Main_Cleaner" and "3". The count is replaced second, so an "@" inside a name would be
    // replaced too.
    script = KorveltaUtility::ReplaceAll(script, "*", texts.GetLocalizedString(look.nameId));
    script = KorveltaUtility::ReplaceAll(script, "@", std::to_string(count));
    if (engine::Text* label = _scriptText->Label()) label->SetText(script);
  }
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(*this, &GetItemUIController::BackButtonEvent));
}

void GetItemUIController::CloseUI() {
  Hide();
  // The callback is bound afresh from the same object and method as in SetOnUI; both must stay the
  // same for the removal to match.
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(VoidCallback::Bind(*this, &GetItemUIController::BackButtonEvent));
}

void GetItemUIController::Hide() {
  _isOpen = false;
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void GetItemUIController::BackButtonEvent() {
  AndroidBackButtonManager& manager = AndroidBackButtonManager::GetSharedInstance();
  const VoidCallback self = VoidCallback::Bind(*this, &GetItemUIController::BackButtonEvent);
  // The stack keeps its last handler in place when it runs; pushing it again would leave a
  // second copy behind once the notice is confirmed.
  const std::vector<VoidCallback>& events = manager.BackButtonEvents();
  if (events.empty() || !(events.back() == self)) manager.SetBackButtonEvent(self);
}

void GetItemUIController::OnConfirmButton() {
  PlaySound("Sounds/SFX/button");
  CloseUI();
}

}  // namespace glyphora
