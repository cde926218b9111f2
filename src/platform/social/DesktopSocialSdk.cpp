/*
 * Start-up completes inside Init itself, and an activation becomes an analytics event when a sink
 * was given.
 */
#include "platform/social/DesktopSocialSdk.h"

#include <utility>

#include "platform/AnalyticsSink.h"

namespace platform {

void DesktopSocialSdk::Init(std::function<void()> onInitialized, HideGameCallback) {
  // Set before the callback, so code running in it already sees IsInitialized() as true.
  _initialized = true;
  if (onInitialized) onInitialized();
}

void DesktopSocialSdk::ActivateApp() {
  if (_sink == nullptr) return;
  AnalyticsEvent event;
  event.service = AnalyticsService::Social;
  event.name = kActivateAppEvent;
  _sink->LogEvent(event);
}

}  // namespace platform
