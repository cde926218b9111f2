#pragma once
#include "ui/HudServices.h"

namespace glyphora {

// The HUD's services with its usage events sent through GameAnalytics and the store page opened
// through the platform's URL opener; the games-service calls keep the do-nothing default.
class AnalyticsHudServices final : public HudServices {
 public:
  void SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
  void OpenStorePage() override;
};

}  // namespace glyphora
