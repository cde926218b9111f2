#include "analytics/AnalyticsServices.h"

#include "analytics/AnalyticsPlaySceneServices.h"
#include "session/PlaySceneManager.h"

namespace glyphora {

void InstallAnalyticsServices() {
  static AnalyticsPlaySceneServices sessionServices;
  PlaySceneManager::SetServices(&sessionServices);
}

}  // namespace glyphora
