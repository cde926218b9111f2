/*
 * Shows a prompt about a new version, with two buttons where a store page exists and one where it
 * does not. OnCreated records the No button's position and the caption colours from the scene, and
 * LayOutButtons chooses among them at each opening. SetOnPopupUI first asks the start panel queue
 * for a turn and shows the prompt only when it need not wait. Both buttons end in SetOffPopupUI,
 * which hides the prompt and gives up the back key.
 */
#include "ui/update/NewUpdatePopupUIController.h"

#include "engine/Handle.h"
#include "ui/dialogs/StartPanelQueue.h"

#include "engine/Engine.h"
#include "engine/FindPart.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/StorePage.h"
#include "platform/UrlOpener.h"
#include "services/AudioManager.h"
#include "services/TextLocalizationController.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

// The game's name put into the message. Plain text: labels draw square brackets as they are.
constexpr const char* kGameName = "Glyphora";

template <class T>
T* FindPart(const engine::SceneObject& root, std::string_view path) {
  return engine::FindPart<T>(root, path, "NewUpdatePopupUIController");
}

}  // namespace

NewUpdatePopupUIController* NewUpdatePopupUIController::_sharedInstance = nullptr;
std::function<void()> NewUpdatePopupUIController::_leaveEvolveMode;

// Replaces the callback for the whole class. An empty function turns the step off, since
// SetOnPopupUI tests it before the call.
void NewUpdatePopupUIController::SetLeaveEvolveModeCallback(std::function<void()> leaveEvolveMode) {
  _leaveEvolveMode = std::move(leaveEvolveMode);
}

void NewUpdatePopupUIController::OnCreated() {
  _sharedInstance = this;
  _noButton = FindPart<engine::Button>(Owner(), "BackgroundImage/NoButton");
  _okButton = FindPart<engine::Button>(Owner(), "BackgroundImage/YesButton");
  _scriptText = FindPart<TextLocalizationController>(Owner(), "BackgroundImage/ScriptText");
  if (_noButton != nullptr) {
    // Read before LayOutButtons can move the button, so the two-button layout can be restored
    // later.
    _noButtonPosition = _noButton->Owner().LayoutPosition();
    engine::SceneObject* caption = _noButton->Owner().Find("Text");
    _noCaption = caption != nullptr ? caption->GetComponent<TextLocalizationController>() : nullptr;
    _noLabel = caption != nullptr ? caption->GetComponent<engine::Text>() : nullptr;
    if (_noLabel != nullptr) _laterColor = _noLabel->GetColor();
  }
  if (_okButton != nullptr) {
    const engine::SceneObject* caption = _okButton->Owner().Find("Text");
    const engine::Text* label = caption != nullptr ? caption->GetComponent<engine::Text>() : nullptr;
    // Falls back to the No caption's colour when the Yes caption has no label, so the block above
    // must run first.
    _confirmColor = label != nullptr ? label->GetColor() : _laterColor;
  }
  _divideLine = Owner().Find("BackgroundImage/DivideLine_V");
  if (_noButton != nullptr) _noButton->AddListener(*this, [this] { OnNoButton(); });
  if (_okButton != nullptr) _okButton->AddListener(*this, [this] { OnYesButton(); });
}

void NewUpdatePopupUIController::OnStarted() {
  if (_scriptText != nullptr) _scriptText->SetLocalizationStringWithReplace("Pop_Version_Text", "*", kGameName);
  // A prompt opened before its scene started stays open.
  if (!_isShowing) Hide();
}

void NewUpdatePopupUIController::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void NewUpdatePopupUIController::SetOnPopupUI() {
  // One start-of-game panel at a time: the prompt may have to wait for its turn.
  const engine::Handle<NewUpdatePopupUIController> self = engine::MakeHandle(this);
  // Both functions hold a handle instead of this pointer: once the prompt is destroyed, retry does
  // nothing and isShowing answers false.
  const auto retry = [self] {
    if (NewUpdatePopupUIController* prompt = self.Get()) prompt->SetOnPopupUI();
  };
  const auto isShowing = [self] { return self.Get() != nullptr && self.Get()->IsShowing(); };
  // Having to wait returns before the sound, the mode change and the layout, so a waiting prompt
  // has no effect yet. The retry then starts this method from the top and asks for a turn again.
  if (StartPanelQueue::WaitForTurn(StartPanelQueue::Panel::UpdatePrompt, retry, isShowing)) return;
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/popup", 1, false);
  if (_leaveEvolveMode) _leaveEvolveMode();
  // The layout is chosen before the object is activated, so the prompt appears with its buttons
  // already in place.
  LayOutButtons(platform::StorePageUrl(engine::Engine::Get().Device().platform).has_value());
  // Set before SetActive because OnStarted hides a prompt whose flag is false.
  _isShowing = true;
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &NewUpdatePopupUIController::BackButtonEvent));
}

void NewUpdatePopupUIController::Hide() {
  _isShowing = false;
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void NewUpdatePopupUIController::LayOutButtons(bool offersStorePage) {
  if (_okButton != nullptr) _okButton->Owner().SetActive(offersStorePage);
  if (_divideLine != nullptr) _divideLine->SetActive(offersStorePage);
  if (_noButton != nullptr) {
    // Only x changes. A No button laid out at (-120, -80) would move to (0, -80) when alone, and
    // back to (-120, -80) when a store page is offered, because the stored position itself is
    // never altered here.
    _noButton->Owner().SetLayoutPosition(offersStorePage ? _noButtonPosition : engine::Vec2{0, _noButtonPosition.y});
  }
  if (_noCaption != nullptr) {
    _noCaption->SetLocalizationString(offersStorePage ? "Button_Later" : "Button_OK");
    // A lone OK confirms the message: it takes the colour of a confirming caption, not the
    // warning colour of Later beside Update.
    if (_noLabel != nullptr) _noLabel->SetColor(offersStorePage ? _laterColor : _confirmColor);
  }
}

void NewUpdatePopupUIController::SetOffPopupUI() {
  Hide();
  // Bound from the same object and method as in SetOnPopupUI, so that it names the callback
  // registered there.
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &NewUpdatePopupUIController::BackButtonEvent));
}

void NewUpdatePopupUIController::BackButtonEvent() {
  // The back key does not dismiss the prompt: the handler goes back on the stack.
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &NewUpdatePopupUIController::BackButtonEvent));
}

void NewUpdatePopupUIController::OnNoButton() {
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false);
  SetOffPopupUI();
}

void NewUpdatePopupUIController::OnYesButton() {
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false);
  // The address is looked up again instead of being kept from the opening. If there is none,
  // nothing is opened and the prompt still closes.
  if (const auto page = platform::StorePageUrl(engine::Engine::Get().Device().platform)) platform::OpenUrl(*page);
  SetOffPopupUI();
}

}  // namespace glyphora
