/*
 * Registers function-local statics, built on the first call and reused by later ones, so the
 * registered pointers stay valid while the program runs.
 */
#include "analytics/AnalyticsServices.h"

#include "analytics/AnalyticsHudServices.h"
#include "analytics/AnalyticsPlaySceneServices.h"
#include "session/PlaySceneManager.h"
#include "ui/hud/PlaySceneUIController.h"

namespace glyphora {

void InstallAnalyticsServices() {
  static AnalyticsPlaySceneServices sessionServices;
  PlaySceneManager::SetServices(&sessionServices);
  static AnalyticsHudServices hudServices;
  PlaySceneUIController::SetServices(&hudServices);
}

}  // namespace glyphora
