#pragma once
#include <string_view>

namespace platform {
class AnalyticsSink;
}

namespace glyphora {

// The game's one way into the analytics services: every usage event goes through here to the
// installed sink. Without a sink nothing is sent. Sending never blocks and never tells the game
// whether it worked.
class GameAnalytics {
 public:
  // The sink events go to; null (the default) sends nothing. The caller keeps it alive while set.
  static void SetSink(platform::AnalyticsSink* sink);
  static platform::AnalyticsSink* Sink();

  // An engine-analytics event from a sender's texts (parameter empty = none).
  static void SendEvent(std::string_view name, std::string_view parameter = {}, std::string_view value = {});
  // Asks the app-analytics service to check its dependencies; when they are available the
  // start event "Glyphora_Start" goes to it, otherwise the status is written to the error log.
  // The answer may come on another thread: it does only that.
  static void StartAppAnalytics();
  // Brings up the game-analytics service.
  static void InitializeGameAnalytics();
};

}  // namespace glyphora
