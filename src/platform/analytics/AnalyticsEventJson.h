#pragma once
#include <string>
#include <vector>

#include "platform/AnalyticsSink.h"

namespace platform {

// One event as a compact JSON object: {"service":"engine","name":"...","parameters":{...}}, the
// parameters in their order, integers as numbers and texts as strings. Texts that are not valid
// UTF-8 have their bad bytes replaced, so the line is always valid JSON.
std::string AnalyticsEventJson(const AnalyticsEvent& event);
// Events as a JSON array of such objects.
std::string AnalyticsEventsJson(const std::vector<AnalyticsEvent>& events);
// "engine", "app" or "social".
const char* AnalyticsServiceName(AnalyticsService service);

}  // namespace platform
