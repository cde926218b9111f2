/*
 * Routes events to one process-wide sink held in an atomic pointer. Each sender reads that pointer
 * once and works with its copy, so a SetSink in between cannot turn a checked pointer into null.
 */
#include "analytics/GameAnalytics.h"

#include <atomic>
#include <string>

#include "analytics/AnalyticsEventCatalogue.h"
#include "platform/AnalyticsSink.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

std::atomic<platform::AnalyticsSink*> g_sink{nullptr};

}  // namespace

void GameAnalytics::SetSink(platform::AnalyticsSink* sink) { g_sink.store(sink); }

platform::AnalyticsSink* GameAnalytics::Sink() { return g_sink.load(); }

void GameAnalytics::SendEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  platform::AnalyticsSink* sink = Sink();
  if (sink == nullptr) return;
  sink->LogEvent(AnalyticsEventCatalogue::Build(name, parameter, value));
}

void GameAnalytics::StartAppAnalytics() {
  platform::AnalyticsSink* sink = Sink();
  if (sink == nullptr) return;
  // The callback keeps the sink that was asked, even if another is installed before the answer
  // comes; that sink must therefore outlive the check.
  sink->CheckDependencies([sink](platform::AnalyticsDependencyStatus status) {
    if (status != platform::AnalyticsDependencyStatus::Available) {
      platform::LogError("Could not resolve all analytics dependencies: status " +
                         std::to_string(static_cast<int>(status)));
      return;
    }
    sink->LogEvent({platform::AnalyticsService::App, std::string(AnalyticsEventCatalogue::kStart), {}});
  });
}

void GameAnalytics::InitializeGameAnalytics() {
  if (platform::AnalyticsSink* sink = Sink()) sink->InitializeGameAnalytics();
}

}  // namespace glyphora
