/*
 * Builds an ordered JSON tree for an event and prints it on one line; the single and the array
 * form share both steps, so an event looks the same in either. The ordered type keeps keys as they
 * were inserted, where the library's default type would sort them by name.
 */
#include "platform/analytics/AnalyticsEventJson.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

nlohmann::ordered_json ToJson(const AnalyticsEvent& event) {
  nlohmann::ordered_json object;
  object["service"] = AnalyticsServiceName(event.service);
  object["name"] = event.name;
  // Made an object up front: a default value is null, so an event without parameters would print
  // null instead of {}.
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  // A repeated parameter name overwrites the earlier value.
  for (const AnalyticsParameter& parameter : event.parameters) {
    if (const auto* number = std::get_if<std::int64_t>(&parameter.value)) {
      parameters[parameter.name] = *number;
    } else {
      parameters[parameter.name] = std::get<std::string>(parameter.value);
    }
  }
  object["parameters"] = std::move(parameters);
  return object;
}

std::string Dump(const nlohmann::ordered_json& value) {
  // An indent of -1 puts everything on one line, and the default error handler would throw on bad
  // UTF-8.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

const char* AnalyticsServiceName(AnalyticsService service) {
  switch (service) {
    case AnalyticsService::Engine: return "engine";
    case AnalyticsService::App: return "app";
    case AnalyticsService::Social: return "social";
  }
  return "engine";
}

std::string AnalyticsEventJson(const AnalyticsEvent& event) { return Dump(ToJson(event)); }

std::string AnalyticsEventsJson(const std::vector<AnalyticsEvent>& events) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const AnalyticsEvent& event : events) array.push_back(ToJson(event));
  return Dump(array);
}

}  // namespace platform
