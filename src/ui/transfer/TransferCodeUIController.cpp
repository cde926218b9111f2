/*
 * Runs a panel that shows a code for the signed-in identity and can take another identity from a
 * code on the clipboard. SetOnUI builds the code and, if there is one, starts a store on the
 * server; the answer sets _storeState, which decides what the copy button does. A copy asked for
 * during a store waits in _isCopyWhenStored until the answer comes. Restoring decodes the
 * clipboard text, closes the panel and hands the identity to the offerRestore function. The
 * services are shared by the whole class, so SetServices must run before a panel can use them.
 */
#include "ui/transfer/TransferCodeUIController.h"

#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/FindPart.h"
#include "engine/Handle.h"
#include "engine/PixelPicture.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "platform/Clipboard.h"
#include "platform/GamesService.h"
#include "platform/Log.h"
#include "platform/games/QrPicture.h"
#include "platform/games/TransferCode.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

// Holds the games service and the clipboard by plain pointer without owning them, so both must
// live as long as a panel may use them.
TransferCodeUIController::Services g_services;

template <class T>
T* FindPart(engine::SceneObject& owner, const std::string& path) {
  return engine::FindPart<T>(owner, path, "TransferCodeUIController");
}

void PlayButtonSound() { AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false); }

}  // namespace

TransferCodeUIController* TransferCodeUIController::_sharedInstance = nullptr;

void TransferCodeUIController::SetServices(Services services) { g_services = std::move(services); }

TransferCodeUIController::TransferCodeUIController() = default;
// Copies the component base alone. The other members take their defaults from the header, so a
// copy begins without part pointers, code or store state, and its own OnCreated finds its parts.
TransferCodeUIController::TransferCodeUIController(const TransferCodeUIController& other)
    : engine::ComponentOf<TransferCodeUIController>(other) {}
// Defined here because the header only declares PixelPicture, and unique_ptr needs the complete
// type to delete it.
TransferCodeUIController::~TransferCodeUIController() = default;

std::string TransferCodeUIController::CodeLines(const std::string& code) {
  // 16 groups of 5 joined by "-": a line break after every fourth group.
  std::string lines;
  int groups = 0;
  for (const char c : code) {
    if (c != '-') {
      lines += c;
      continue;
    }
    // The count goes up before the test, so of the 15 dashes in a full code the 4th, 8th and 12th
    // become line breaks. With five groups, A-B-C-D-E gives A-B-C-D on one line and E on the next.
    lines += ++groups % 4 == 0 ? '\n' : '-';
  }
  return lines;
}

void TransferCodeUIController::OnCreated() {
  _sharedInstance = this;
  FindParts();
  const auto bind = [this](engine::Button* button, void (TransferCodeUIController::*handler)()) {
    // A button that was not found is skipped, and the rest of the panel still works.
    if (button != nullptr) button->AddListener(*this, [this, handler] { (this->*handler)(); });
  };
  bind(_copyButton, &TransferCodeUIController::OnCopyButton);
  bind(_restoreButton, &TransferCodeUIController::OnRestoreButton);
  bind(_closeButton, &TransferCodeUIController::OnCloseButton);
}

void TransferCodeUIController::OnStarted() {
  if (!_shownBeforeStart) Hide();
}

void TransferCodeUIController::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
  // The image was given a pointer to a picture that _qrPicture owns, so it is cleared before that
  // picture goes away with this object.
  if (_qrImage != nullptr) _qrImage->SetPicture(static_cast<const engine::Picture*>(nullptr));
}

void TransferCodeUIController::FindParts() {
  engine::SceneObject& owner = Owner();
  _codeText = FindPart<engine::Text>(owner, "BackgroundImage/CodeText");
  _qrImage = FindPart<engine::Image>(owner, "BackgroundImage/QrImage");
  _statusText = FindPart<engine::Text>(owner, "BackgroundImage/StatusText");
  _copyButton = FindPart<engine::Button>(owner, "BackgroundImage/CopyButton");
  _restoreButton = FindPart<engine::Button>(owner, "BackgroundImage/RestoreButton");
  _closeButton = FindPart<engine::Button>(owner, "BackgroundImage/CloseButton");
}

bool TransferCodeUIController::IsShown() const { return Owner().IsActiveSelf(); }

void TransferCodeUIController::SetOnUI() {
  _shownBeforeStart = !IsStarted();
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/popup", 1, false);
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  ShowCode();
  if (_statusText != nullptr) _statusText->SetText("");
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &TransferCodeUIController::BackButtonEvent));
  // Forgets the result of the last opening, so an old Stored cannot let the copy button skip the
  // new store.
  _storeState = StoreState::None;
  if (!_code.empty()) StoreProgress(false);
}

void TransferCodeUIController::StoreProgress(bool copyWhenStored) {
  _isCopyWhenStored = copyWhenStored;
  GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr) {
    // Without a data manager the failure is reported at once, through the same path as an answer
    // from the server.
    OnProgressStored(false);
    return;
  }
  _storeState = StoreState::Storing;
  ShowStatus("Transfer_Storing");
  platform::LogInfo("TransferCodeUIController: storing the progress on the server for the transfer code");
  // State, status line and number are all set before the request, so even an answer given during
  // the call finds them ready and is not overwritten afterwards.
  const int number = ++_storeNumber;
  std::weak_ptr<const void> alive = Token();
  data->StoreOnServerNow([this, alive, number](bool stored) {
    // The token is tested first because the other two tests read this object. If the panel closes
    // during store 1 and reopens with store 2, answer 1 finds _storeNumber at 2 and is dropped; an
    // answer that arrives while the panel is closed fails IsShown.
    if (!alive.expired() && number == _storeNumber && IsShown()) OnProgressStored(stored);
  });
}

void TransferCodeUIController::OnProgressStored(bool stored) {
  _storeState = stored ? StoreState::Stored : StoreState::Failed;
  if (!stored) {
    // The waiting copy ends with the failure; another press starts a new store that asks for a
    // copy again.
    _isCopyWhenStored = false;
    platform::LogWarning("TransferCodeUIController: the progress could not be stored on the server; the code is not copied");
    ShowStatus("Transfer_NotStored");
    return;
  }
  platform::LogInfo("TransferCodeUIController: the progress is stored on the server; the code carries it");
  // If a copy follows and succeeds, CopyCode replaces this text with Transfer_Copied.
  ShowStatus("Transfer_Stored");
  if (_isCopyWhenStored) CopyCode();
}

void TransferCodeUIController::ShowCode() {
  platform::GamesService* games = g_services.games;
  // An empty _code means there is nothing to transfer: SetOnUI then starts no store, the copy
  // button is disabled and no QR picture is made.
  _code = games != nullptr && games->IsSignedIn() ? platform::TransferCode::Encode(games->LocalUserId(), games->LocalUserSecret())
                                                   : std::string();
  if (_code.empty()) platform::LogInfo("TransferCodeUIController: nobody is signed in with a transferable identity; no code");
  if (_codeText != nullptr) _codeText->SetText(CodeLines(_code));
  if (_copyButton != nullptr) _copyButton->SetInteractable(!_code.empty());
  _qrPicture.reset();
  if (!_code.empty()) {
    if (const std::optional<platform::QrPicture> qr = platform::QrPicture::Make(_code, kQrScale)) {
      _qrPicture = engine::PixelPicture::FromRgba(engine::Engine::Get().Renderer(), qr->rgba, qr->width, qr->height);
    }
  }
  // Gives the image the new picture, or null when there is no code or no picture could be made, so
  // it does not keep the pointer to the one reset above.
  if (_qrImage != nullptr) _qrImage->SetPicture(_qrPicture != nullptr ? &_qrPicture->Get() : nullptr);
}

void TransferCodeUIController::ShowStatus(const char* textId) {
  if (_statusText != nullptr) _statusText->SetText(LocalizationManager::GetSharedInstance().GetLocalizedString(textId));
}

void TransferCodeUIController::OnCopyButton() {
  PlayButtonSound();
  if (_code.empty()) return;
  // A code copied before the progress is on the server would carry older progress.
  switch (_storeState) {
    case StoreState::Stored:
      CopyCode();
      break;
    case StoreState::Storing:
      // A press during a store starts no second one; it only leaves a note for OnProgressStored.
      _isCopyWhenStored = true;
      break;
    case StoreState::None:
    case StoreState::Failed:
      StoreProgress(true);
      break;
  }
}

void TransferCodeUIController::CopyCode() {
  _isCopyWhenStored = false;
  // The tests run from left to right, so SetText is reached only with a code and a clipboard at
  // hand. When it fails, the status line keeps its earlier text.
  if (_code.empty() || g_services.clipboard == nullptr || !g_services.clipboard->SetText(_code)) {
    platform::LogWarning("TransferCodeUIController: the code could not be copied");
    return;
  }
  ShowStatus("Transfer_Copied");
}

void TransferCodeUIController::OnRestoreButton() {
  PlayButtonSound();
  if (g_services.clipboard == nullptr) {
    RestoreFrom("");
    return;
  }
  // The answer may come frames later (a browser asks first): only a panel still open takes it.
  const engine::Handle<TransferCodeUIController> self = engine::MakeHandle(this);
  g_services.clipboard->ReadText([self](const std::string& text) {
    TransferCodeUIController* panel = self.Get();
    if (panel != nullptr && panel->IsShown()) panel->RestoreFrom(text);
  });
}

void TransferCodeUIController::RestoreFrom(const std::string& text) {
  const std::optional<platform::TransferCode::Identity> identity = platform::TransferCode::Decode(text);
  if (!identity) {
    platform::LogInfo("TransferCodeUIController: the clipboard holds no transfer code");
    ShowStatus("Transfer_Invalid");
    return;
  }
  // A readable code with no service to act on it shows the same text as an unreadable one; only
  // the log tells them apart.
  if (g_services.games == nullptr || !g_services.offerRestore) {
    platform::LogWarning("TransferCodeUIController: no games service; the code cannot be restored");
    ShowStatus("Transfer_Invalid");
    return;
  }
  // The identity in use stays until the player accepts the code's server copy.
  platform::LogInfo("TransferCodeUIController: offering the server copy of a transfer code's identity");
  // Closing first removes this panel's back-key callback before the offer runs.
  CloseUI();
  g_services.offerRestore({identity->userId, identity->secret});
}

void TransferCodeUIController::Hide() {
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

// A store still running is not cancelled; its answer is ignored as long as the panel stays closed.
void TransferCodeUIController::CloseUI() {
  Hide();
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &TransferCodeUIController::BackButtonEvent));
}

void TransferCodeUIController::BackButtonEvent() { CloseUI(); }

void TransferCodeUIController::OnCloseButton() {
  PlayButtonSound();
  CloseUI();
}

}  // namespace glyphora
