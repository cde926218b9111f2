#pragma once
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/AnalyticsSink.h"

namespace platform {

// The desktop's analytics services: every event is appended as one JSON line to
// "analytics.jsonl" in the data folder and kept in memory for this run. A file that cannot be
// written is reported once in the log; the events are still kept in memory. Safe to call from
// any thread.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // The in-memory record keeps the newest events up to this many.
  static constexpr std::size_t kKeptEvents = 10000;

  explicit JsonLinesAnalyticsSink(std::filesystem::path dataFolder);

  void LogEvent(const AnalyticsEvent& event) override;
  std::vector<AnalyticsEvent> RecordedEvents() const override;

  std::filesystem::path FilePath() const { return _dataFolder / kFileName; }

 private:
  bool AppendLine(const std::string& line);

  std::filesystem::path _dataFolder;
  mutable std::mutex _mutex;
  std::vector<AnalyticsEvent> _events;
  bool _writeFailureLogged = false;
};

}  // namespace platform
