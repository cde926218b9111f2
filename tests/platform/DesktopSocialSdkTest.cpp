/*
 * Checks that the desktop social SDK answers Init before that call returns, and that an activation
 * reaches the sink as one social event, using a sink that keeps its events in memory.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/AnalyticsSink.h"
#include "platform/social/DesktopSocialSdk.h"

namespace platform {
namespace {

class RecordingSink final : public AnalyticsSink {
 public:
  void LogEvent(const AnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AnalyticsEvent> events;
};

TEST(DesktopSocialSdkTest, StartsAtOnceAndSendsActivationsToTheSink) {
  RecordingSink sink;
  DesktopSocialSdk sdk(&sink);
  EXPECT_FALSE(sdk.IsInitialized());
  bool answered = false;
  // The flag is read straight after Init returns, so an answer delivered later would fail here.
  sdk.Init([&] { answered = true; }, {});
  EXPECT_TRUE(answered);
  EXPECT_TRUE(sdk.IsInitialized());
  sdk.ActivateApp();
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].service, AnalyticsService::Social);
  EXPECT_EQ(sink.events[0].name, "ActivateApp");
  DesktopSocialSdk silent(nullptr);
  silent.ActivateApp();  // no sink: nothing is sent, nothing breaks
}

}  // namespace
}  // namespace platform
