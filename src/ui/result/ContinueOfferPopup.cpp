/*
 * Puts the board's continue question into the scene's shared dialog and hands the answer back.
 * While it lives the component is registered with PlayBoardController; OfferContinue waits for its
 * turn, keeps both callbacks and shows the dialog, whose buttons lead to Yes or No.
 */
#include "ui/result/ContinueOfferPopup.h"

#include <string>

#include "board/PlayBoardController.h"
#include "engine/Handle.h"
#include "platform/Log.h"
#include "services/LocalizationManager.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/dialogs/StartPanelQueue.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {

void ContinueOfferPopup::OnCreated() { PlayBoardController::SetContinueOfferDialog(this); }

void ContinueOfferPopup::OnDestroyed() {
  // Another offer may have registered since; its registration must stay.
  if (PlayBoardController::GetContinueOfferDialog() == this) PlayBoardController::SetContinueOfferDialog(nullptr);
}

void ContinueOfferPopup::OfferContinue(std::function<void()> onYes, std::function<void()> onNo) {
  // The offer is the last of the start-of-game panels: it waits until the others are closed.
  const engine::Handle<ContinueOfferPopup> self = engine::MakeHandle(this);
  // True means the queue has taken the offer: the copied callbacks wait there, and OfferContinue
  // then runs again from the top.
  if (StartPanelQueue::WaitForTurn(StartPanelQueue::Panel::ContinueOffer, [self, onYes, onNo] {
        if (ContinueOfferPopup* offer = self.Get()) offer->OfferContinue(onYes, onNo);
      })) {
    return;
  }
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

// Both callbacks are emptied before the answer runs, so a second press does nothing and an offer
// made from within the answer keeps its own callbacks.
void ContinueOfferPopup::Yes() {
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
