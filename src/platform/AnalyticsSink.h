#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Which outside service an event goes to: the engine's custom-event facility, the app-analytics
// service (the one start event) or the social SDK (the app activation).
enum class AnalyticsService { Engine, App, Social };

// One named parameter of an event; its value is an integer or a text.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, std::string> value;

  bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
  AnalyticsService service = AnalyticsService::Engine;
  std::string name;
  std::vector<AnalyticsParameter> parameters;

  bool operator==(const AnalyticsEvent&) const = default;
};

// The answer of the app-analytics service's dependency check.
enum class AnalyticsDependencyStatus { Available, Missing, Error };

// Where the game's usage events go. A phone build puts its analytics services behind this; the
// desktop writes them to a file (platform/analytics/JsonLinesAnalyticsSink). Sending never blocks
// and never fails towards the game: delivery is the sink's business. LogEvent may be called from
// the dependency check's answer, which on a phone arrives on another thread.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  virtual void LogEvent(const AnalyticsEvent& event) = 0;
  // Asks the app-analytics service to check its dependencies; `onDone` runs once, possibly on
  // another thread and possibly before this returns. A sink without such a check answers
  // Available at once.
  virtual void CheckDependencies(std::function<void(AnalyticsDependencyStatus)> onDone) {
    if (onDone) onDone(AnalyticsDependencyStatus::Available);
  }
  // Brings up the game-analytics service (it receives no events of its own).
  virtual void InitializeGameAnalytics() {}
  // The events this sink kept in memory during this run, oldest first; empty for sinks that keep
  // none.
  virtual std::vector<AnalyticsEvent> RecordedEvents() const { return {}; }
};

}  // namespace platform
