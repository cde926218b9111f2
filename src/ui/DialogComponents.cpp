/*
 * Registers the shared dialog, the loading and pause panels, the back-button manager and the
 * continue offer in one call, which has to come before a layout that uses these names is built.
 */
#include "ui/DialogComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/ContinueOfferPopup.h"
#include "ui/LoadingUIController.h"
#include "ui/PauseUIController.h"
#include "ui/PopupUIController.h"

namespace glyphora {

void RegisterDialogComponents(engine::ComponentRegistry& registry) {
  registry.Register<PopupUIController>("PopupUIController");
  registry.Register<LoadingUIController>("LoadingUIController");
  registry.Register<PauseUIController>("PauseUIController");
  registry.Register<AndroidBackButtonManager>("AndroidBackButtonManager");
  registry.Register<ContinueOfferPopup>("ContinueOfferPopup");
}

}  // namespace glyphora
