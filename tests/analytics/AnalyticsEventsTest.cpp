/*
 * Tests how GameAnalytics turns names and texts into events for a sink, and how the JSON lines
 * sink writes and remembers them. AnalyticsTest installs a recording sink for each test and
 * removes it afterwards, because GameAnalytics keeps it in shared state. JsonLinesSinkTest gives
 * each test a folder of its own under the temporary directory. Both fixtures quiet and empty the
 * shared log first, since tests search it for messages.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/AnalyticsEventCatalogue.h"
#include "analytics/GameAnalytics.h"
#include "platform/AnalyticsSink.h"
#include "platform/Log.h"
#include "platform/analytics/AnalyticsEventJson.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"

namespace glyphora {
namespace {

using platform::AnalyticsEvent;
using platform::AnalyticsService;

// Keeps what it is sent; answers the dependency check with a chosen status.
class RecordingSink final : public platform::AnalyticsSink {
 public:
  void LogEvent(const AnalyticsEvent& event) override { events.push_back(event); }
  // Answers during the call, so a test can look at the events as soon as StartAppAnalytics
  // returns.
  void CheckDependencies(std::function<void(platform::AnalyticsDependencyStatus)> onDone) override {
    onDone(status);
  }
  void InitializeGameAnalytics() override { ++initialized; }

  std::vector<AnalyticsEvent> events;
  platform::AnalyticsDependencyStatus status = platform::AnalyticsDependencyStatus::Available;
  int initialized = 0;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    platform::SetLogEcho(false);
    platform::ClearLog();
    GameAnalytics::SetSink(&sink);
  }
  // Runs before the sink member is destroyed, so GameAnalytics is not left with a pointer to a
  // dead object.
  ~AnalyticsTest() override { GameAnalytics::SetSink(nullptr); }

  RecordingSink sink;
};

TEST_F(AnalyticsTest, SendersTextsBecomeTheCataloguedEvents) {
  using Catalogue = AnalyticsEventCatalogue;
  // Each row gives the three texts for SendEvent and the event that must reach the sink. The "5"
  // for Level has to arrive as the integer 5, while "Level7" stays a text. In StartAge(7) the
  // number is part of the name "StartAge : 7", so that event has no parameters.
  const struct {
    std::string name, parameter, value;
    AnalyticsEvent expected;
  } cases[] = {
      {Catalogue::StartAge(7), "", "", {AnalyticsService::Engine, "StartAge : 7", {}}},
      {"StoneAgeBuilding", "Level", "5", {AnalyticsService::Engine, "StoneAgeBuilding", {{"Level", std::int64_t{5}}}}},
      {"MaxBuildingLevel", Catalogue::MaxBuildingLevelParameter(2), Catalogue::MaxBuildingLevelValue(7),
       {AnalyticsService::Engine, "MaxBuildingLevel", {{"AgeIndex : 2", std::string("Level7")}}}},
      {"ItemUse MagicWand", "", "", {AnalyticsService::Engine, "ItemUse MagicWand", {}}},
      {"AdBalloon ShowAd", "", "", {AnalyticsService::Engine, "AdBalloon ShowAd", {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink.events.clear();
    GameAnalytics::SendEvent(c.name, c.parameter, c.value);
    // An ASSERT, because reading events[0] from an empty list would be undefined behaviour.
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0], c.expected);
  }
  // The log is not cleared between rows, so this one check covers the whole table.
  EXPECT_FALSE(platform::LogContains("not in the catalogue"));
}

TEST_F(AnalyticsTest, AnEventOutsideTheCatalogueIsLoggedAndStillSent) {
  // Three ways to miss the catalogue: an unlisted item after a known first word, a letter where
  // the age number belongs, and nothing after the colon.
  for (const char* name : {"ItemUse Hammer", "StartAge : x", "StartAge : "}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so a warning about an earlier name cannot satisfy the check for this
    // one.
    platform::ClearLog();
    sink.events.clear();
    GameAnalytics::SendEvent(name);
    EXPECT_TRUE(platform::LogContains("is not in the catalogue"));
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].name, name);
  }
  // A level that is not a number stays a text.
  sink.events.clear();
  GameAnalytics::SendEvent("StoneAgeBuilding", "Level", "three");
  ASSERT_EQ(sink.events.size(), 1u);
  // The expected value is built as the variant's string alternative. Variants holding different
  // alternatives are unequal, so a value turned into an integer would fail here.
  EXPECT_EQ(sink.events[0].parameters[0].value, (std::variant<std::int64_t, std::string>(std::string("three"))));
}

TEST_F(AnalyticsTest, WithoutASinkNothingIsSent) {
  // Takes away the sink set by the fixture. The object itself still lives, so a call that reached
  // it would show up in its counters.
  GameAnalytics::SetSink(nullptr);
  GameAnalytics::SendEvent("Tutorial");
  GameAnalytics::StartAppAnalytics();
  GameAnalytics::InitializeGameAnalytics();
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(sink.initialized, 0);
}

TEST_F(AnalyticsTest, TheStartEventGoesOutOnlyWhenTheDependenciesAreAvailable) {
  GameAnalytics::StartAppAnalytics();
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0], (AnalyticsEvent{AnalyticsService::App, "Glyphora_Start", {}}));

  // Without this, the start event from the first half would still be in the list and the check for
  // emptiness would fail.
  sink.events.clear();
  sink.status = platform::AnalyticsDependencyStatus::Missing;
  GameAnalytics::StartAppAnalytics();
  EXPECT_TRUE(sink.events.empty());
  // The message gives the status as a number, which is 1 for Missing.
  EXPECT_TRUE(platform::LogContains("Could not resolve all analytics dependencies: status 1"));
}

// --- the desktop sink

class JsonLinesSinkTest : public ::testing::Test {
 protected:
  JsonLinesSinkTest() {
    platform::SetLogEcho(false);
    platform::ClearLog();
    // The test's name keeps the tests of one run apart. A seed can repeat in a later run, so
    // whatever is left in the folder is removed before use.
    folder = std::filesystem::temp_directory_path() / ("glyphora-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
  }
  ~JsonLinesSinkTest() override { std::filesystem::remove_all(folder); }

  std::vector<nlohmann::json> FileLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream file(folder / platform::JsonLinesAnalyticsSink::kFileName);
    // Each line is parsed by itself, so a record spread over several lines makes parse throw and
    // fails the test. A missing file gives an empty list.
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  std::filesystem::path folder;
};

TEST_F(JsonLinesSinkTest, EventsAreAppendedAsJsonLinesAndKeptInMemory) {
  const std::vector<AnalyticsEvent> events = {
      {AnalyticsService::App, "Glyphora_Start", {}},
      {AnalyticsService::Engine, "StoneAgeBuilding", {{"Level", std::int64_t{3}}}},
      {AnalyticsService::Engine, "MaxBuildingLevel", {{"AgeIndex : 2", std::string("Level7")}}},
  };
  {
    // The inner block destroys this sink before the next one opens the same folder, as if the
    // program had ended and been started again.
    platform::JsonLinesAnalyticsSink sink(folder);
    sink.LogEvent(events[0]);
    sink.LogEvent(events[1]);
    EXPECT_EQ(sink.RecordedEvents(), std::vector<AnalyticsEvent>(events.begin(), events.begin() + 2));
  }
  // A later run appends to the same file.
  platform::JsonLinesAnalyticsSink later(folder);
  later.LogEvent(events[2]);
  // Memory belongs to one sink: the later one remembers its single event although the file now
  // holds three.
  EXPECT_EQ(later.RecordedEvents(), std::vector<AnalyticsEvent>{events[2]});

  const std::vector<nlohmann::json> lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"service":"app","name":"Glyphora_Start","parameters":{}})"));
  EXPECT_EQ(lines[1]["parameters"]["Level"], 3);
  EXPECT_EQ(lines[2]["parameters"]["AgeIndex : 2"], "Level7");
}

TEST_F(JsonLinesSinkTest, AFolderThatCannotBeWrittenIsReportedAndTheEventsAreStillKept) {
  std::filesystem::create_directories(folder.parent_path());
  { std::ofstream blocker(folder); }  // a file where the folder should be
  platform::JsonLinesAnalyticsSink sink(folder);
  sink.LogEvent({AnalyticsService::Engine, "Tutorial", {}});
  sink.LogEvent({AnalyticsService::Engine, "GiftPopupAd", {}});
  EXPECT_TRUE(platform::LogContains("events cannot be written"));
  EXPECT_EQ(sink.RecordedEvents().size(), 2u);
  std::filesystem::remove(folder);
}

TEST(AnalyticsEventJson, TextsThatAreNotUtf8StillMakeValidJson) {
  // The byte 0xff occurs nowhere in valid UTF-8, so the name cannot be copied into JSON as it is.
  const std::string json = platform::AnalyticsEventJson({AnalyticsService::Engine, "Bad \xff name", {}});
  // With false as the third argument, parse returns a discarded value instead of throwing, so a
  // failure can print the text.
  EXPECT_FALSE(nlohmann::json::parse(json, nullptr, false).is_discarded()) << json;
}

}  // namespace
}  // namespace glyphora
