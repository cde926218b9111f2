/*
 * Switches the overlay's object on or off and pairs that with a push to or a removal from the
 * shared back-key manager.
 */
#include "ui/dialogs/LoadingUIController.h"

#include "engine/SceneObject.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {

LoadingUIController* LoadingUIController::_sharedInstance = nullptr;

void LoadingUIController::OnCreated() { _sharedInstance = this; }

void LoadingUIController::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void LoadingUIController::SetOnOffLoadingUI(bool isOn) {
  // Removal relies on two bindings of the same object and method comparing equal, so no copy is
  // kept.
  const VoidCallback handler = VoidCallback::Bind(*this, &LoadingUIController::BackButtonEvent);
  AndroidBackButtonManager& backButton = AndroidBackButtonManager::GetSharedInstance();
  Owner().SetActive(isOn);
  Owner().SetLocalPosition(isOn ? engine::Vec3{0, 0, 0} : kHiddenPosition);
  if (isOn) {
    backButton.SetBackButtonEvent(handler);
  } else {
    backButton.RemoveBackButtonEvent(handler);
  }
}

void LoadingUIController::BackButtonEvent() {
  // DispatchBackButton has taken this handler off if others lie below it; pushing it again keeps
  // the next press from reaching them.
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &LoadingUIController::BackButtonEvent));
}

}  // namespace glyphora
