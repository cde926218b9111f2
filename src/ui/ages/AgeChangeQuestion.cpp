/*
 * Asks through the scene's shared dialog before a new age is started. The yes answer carries what
 * it needs by value, closes the asking panel and only then starts the age and resets the shown
 * score; no has an empty callback, so nothing here changes.
 */
#include "ui/ages/AgeChangeQuestion.h"

#include "platform/Log.h"
#include "services/LocalizationManager.h"
#include "session/PlaySceneHud.h"
#include "ui/ages/AgeSelectSession.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

void StartAge(const std::string& who, int ageIndex) {
  // The session is looked up when the answer comes, as it may have gone while the dialog was open.
  AgeSelectSession* session = AgeSelectSession::Current();
  if (session == nullptr) {
    platform::LogWarning(who + ": no play session to start age " + std::to_string(ageIndex));
    return;
  }
  session->StartAge(ageIndex);
  session->SessionHud().SetScore(0);
}

}  // namespace

void AskToStartAge(const engine::Lifetime& owner, const std::string& who, int ageIndex, std::function<void()> closePanel) {
  PopupUIController* popup = PopupUIController::SharedInstance();
  if (popup == nullptr) {
    platform::LogWarning(who + ": no dialog in the scene to ask for the new age");
    return;
  }
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  // Age 3 gives "AgeChosen3", so questions for different ages have different names.
  const std::string operation = "AgeChosen" + std::to_string(ageIndex);
  VoidCallback onYes = VoidCallback::Named(owner, operation, [who, ageIndex, closePanel = std::move(closePanel)] {
    if (closePanel) closePanel();
    StartAge(who, ageIndex);
  });
  popup->SetOnPopupUI(texts.GetLocalizedString("Pop_New_Title"), texts.GetLocalizedString("Pop_New_Text01"), "Pop_New_Yes",
                      "Pop_New_No", std::move(onYes), VoidCallback());
}

}  // namespace glyphora
