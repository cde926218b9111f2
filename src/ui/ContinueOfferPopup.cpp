/*
 * Puts the board's question whether to continue a stored game into the scene's shared two-button
 * dialog. It announces itself to the board controller while it exists, keeps the two answers given
 * to OfferContinue, and runs the one that Yes or No picks.
 */
#include "ui/ContinueOfferPopup.h"

#include <string>

#include "board/PlayBoardController.h"
#include "platform/Log.h"
#include "services/LocalizationManager.h"
#include "ui/PopupUIController.h"
#include "ui/VoidCallback.h"

namespace glyphora {

void ContinueOfferPopup::OnCreated() { PlayBoardController::SetContinueOfferDialog(this); }

void ContinueOfferPopup::OnDestroyed() {
  // Clears the entry only while it is still this one, so a newer popup keeps its place.
  if (PlayBoardController::GetContinueOfferDialog() == this) PlayBoardController::SetContinueOfferDialog(nullptr);
}

void ContinueOfferPopup::OfferContinue(std::function<void()> onYes, std::function<void()> onNo) {
  PopupUIController* popup = PopupUIController::SharedInstance();
  if (popup == nullptr) {
    // Without a dialog the stored game is kept rather than thrown away.
    platform::LogWarning("ContinueOfferPopup: no dialog in the scene; the stored game is continued");
    if (onYes) onYes();
    return;
  }
  _onYes = std::move(onYes);
  _onNo = std::move(onNo);
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  popup->SetOnPopupUI(texts.GetLocalizedString(std::string(kTitleTextId)), texts.GetLocalizedString(std::string(kMessageTextId)),
                      std::string(kYesButtonTextId), std::string(kNoButtonTextId),
                      VoidCallback::Bind(*this, &ContinueOfferPopup::Yes), VoidCallback::Bind(*this, &ContinueOfferPopup::No));
}

void ContinueOfferPopup::Yes() {
  // The answer is taken out and both slots are emptied before it runs, so an answer that makes a
  // new offer does not have it wiped afterwards.
  auto answer = std::exchange(_onYes, {});
  _onNo = {};
  if (answer) answer();
}

void ContinueOfferPopup::No() {
  auto answer = std::exchange(_onNo, {});
  _onYes = {};
  if (answer) answer();
}

}  // namespace glyphora
