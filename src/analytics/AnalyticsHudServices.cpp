#include "analytics/AnalyticsHudServices.h"

#include "analytics/GameAnalytics.h"
#include "engine/Engine.h"
#include "platform/UrlOpener.h"
#include "ui/NewUpdatePopupUIController.h"

namespace glyphora {

void AnalyticsHudServices::SendAnalyticsEvent(std::string_view name, std::string_view parameter,
                                              std::string_view value) {
  GameAnalytics::SendEvent(name, parameter, value);
}

void AnalyticsHudServices::OpenStorePage() {
  platform::OpenUrl(NewUpdatePopupUIController::StorePageUrl(engine::Engine::Get().Device().platform));
}

}  // namespace glyphora
