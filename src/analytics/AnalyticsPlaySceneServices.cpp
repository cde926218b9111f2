/*
 * Passes the play session's event texts unchanged to GameAnalytics, which drops them when no sink
 * is installed.
 */
#include "analytics/AnalyticsPlaySceneServices.h"

#include "analytics/GameAnalytics.h"

namespace glyphora {

void AnalyticsPlaySceneServices::SendAnalyticsEvent(std::string_view name, std::string_view parameter,
                                                    std::string_view value) {
  GameAnalytics::SendEvent(name, parameter, value);
}

}  // namespace glyphora
