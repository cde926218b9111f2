#pragma once
#include "session/PlaySceneServices.h"

namespace glyphora {

// The play session's services with its usage events sent through GameAnalytics; sound and music
// as in the default.
class AnalyticsPlaySceneServices final : public PlaySceneServices {
 public:
  void SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
};

}  // namespace glyphora
