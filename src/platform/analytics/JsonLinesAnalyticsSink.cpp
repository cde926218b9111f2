/*
 * Formats each event before taking the lock, then updates the memory record and the file under one
 * mutex, so both hold concurrent events in the same order.
 */
#include "platform/analytics/JsonLinesAnalyticsSink.h"

#include <fstream>

#include "platform/Log.h"
#include "platform/analytics/AnalyticsEventJson.h"

namespace platform {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path dataFolder) : _dataFolder(std::move(dataFolder)) {}

void JsonLinesAnalyticsSink::LogEvent(const AnalyticsEvent& event) {
  const std::string line = AnalyticsEventJson(event);
  const std::lock_guard lock(_mutex);
  // At the limit the oldest event makes room: number 10001 pushes out the first.
  if (_events.size() >= kKeptEvents) _events.erase(_events.begin());
  _events.push_back(event);
  // The write is tried for every event, even after a failure; only the warning is held back.
  if (!AppendLine(line) && !_writeFailureLogged) {
    _writeFailureLogged = true;
    LogWarning("analytics: events cannot be written to " + FilePath().string() + "; they are kept in memory only");
  }
}

bool JsonLinesAnalyticsSink::AppendLine(const std::string& line) {
  // The error code keeps this from throwing; a folder that could not be made shows when the file
  // fails to open.
  std::error_code error;
  std::filesystem::create_directories(_dataFolder, error);
  std::ofstream file(FilePath(), std::ios::app | std::ios::binary);
  if (!file) return false;
  file << line << '\n';
  // Flushed before the check, since a write error may only appear once the buffer goes out.
  file.flush();
  return static_cast<bool>(file);
}

std::vector<AnalyticsEvent> JsonLinesAnalyticsSink::RecordedEvents() const {
  const std::lock_guard lock(_mutex);
  return _events;
}

}  // namespace platform
