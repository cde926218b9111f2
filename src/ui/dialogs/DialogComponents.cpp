/*
 * Binds the names used in layouts to the dialog component classes, so a name here and in the
 * layouts must change together.
 */
#include "ui/dialogs/DialogComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/result/ContinueOfferPopup.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/dialogs/PauseUIController.h"
#include "ui/dialogs/PopupUIController.h"

namespace glyphora {

void RegisterDialogComponents(engine::ComponentRegistry& registry) {
  registry.Register<PopupUIController>("PopupUIController");
  registry.Register<LoadingUIController>("LoadingUIController");
  registry.Register<PauseUIController>("PauseUIController");
  registry.Register<AndroidBackButtonManager>("AndroidBackButtonManager");
  // Declared under ui/result, but it gets its layout name here with the other dialogs.
  registry.Register<ContinueOfferPopup>("ContinueOfferPopup");
}

}  // namespace glyphora
