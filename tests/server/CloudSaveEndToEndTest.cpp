// The game's record manager against the real server on loopback, through the real curl client,
// with the transfers polled frame by frame by the engine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "ServerFixture.h"
#include "analytics/AnalyticsHudServices.h"
#include "data/CloudSaveDriver.h"
#include "data/CloudSaveExchange.h"
#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/games/LocalGamesService.h"

namespace glyphora {
namespace {

using glyphora_server::testing_support::ServerFixture;

// Each test gets its own server, engine and signed-in local player. The engine's ticks drive the
// fixture's exchange through a CloudSaveDriver component, so a request makes progress only while
// RunFramesUntil runs; a second exchange made by a test has to be updated by that test.
class CloudSaveEndToEndTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    platform::SetLogEcho(false);
    platform::ClearLog();
    _savedUrl = Constants_Glyphora::_gameDataServerUrl;
    // The URL is a global shared by the whole process. The old value is kept and put back in
    // TearDown, otherwise later tests would aim at a server that has stopped.
    Constants_Glyphora::_gameDataServerUrl = Url("/live");
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    engine = std::make_unique<engine::Engine>(std::move(config));
    exchange = std::make_unique<CloudSaveExchange>(*client, games, clock);
    engine->CreateObject("CloudSave").AddComponent<CloudSaveDriver>().Bind(client.get(), exchange.get());
    // No callback is needed: the leaderboard test expects to be signed in before it has run a
    // single frame.
    games.Authenticate({});
  }
  void TearDown() override {
    // The driver component inside the engine was bound to a plain pointer to the exchange, so the
    // engine goes first and the exchange after it.
    engine.reset();
    exchange.reset();
    Constants_Glyphora::_gameDataServerUrl = _savedUrl;
    platform::SetLogEcho(true);
    ServerFixture::TearDown();
  }

  // Runs 60 Hz frames (paced a little so the loopback server can answer) until `done` holds.
  template <class Predicate>
  bool RunFramesUntil(Predicate done) {
    // 600 frames are 10 simulated seconds but at least 1.2 real ones, through the 2 ms sleeps. The
    // condition is tested before each tick and once more after the last, so a result that arrives
    // in the final frame still counts.
    for (int frame = 0; frame < 600; ++frame) {
      if (done()) return true;
      engine->Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  // The player's folder lies in the base class's temporary folder, which exists by now because
  // base members are built first. The games service and the clock stand before the exchange made
  // from them, so they are destroyed after it.
  platform::LocalGamesService games{folder.Path() / "player"};
  platform::FixedClock clock{platform::DateTime{2026, 6, 15, 9, 0, 42}};
  std::unique_ptr<CloudSaveExchange> exchange;
  std::unique_ptr<engine::Engine> engine;

 private:
  std::string _savedUrl;
};

TEST_F(CloudSaveEndToEndTest, ARecordSavedToTheCloudIsRestoredOnAFreshInstallation) {
  platform::MemoryPreferenceStore firstStore;
  GameDataManager first(firstStore);
  first.SetCloudSaveExchange(exchange.get());
  first.LoadData();
  // Values set by hand, so the comparison at the end is not one between two untouched records.
  first._playerStat._bestScore = 31337;
  first._playerStat._unlockBuildingIndex[2] = 7;
  first.SaveData(true);
  // Waits until the store has ended; a fetch sent earlier could reach the server before the record
  // does.
  ASSERT_TRUE(RunFramesUntil([&] { return exchange->PendingCount() == 0; }));
  EXPECT_TRUE(platform::LogContains("Save Success"));

  // A new installation with the same player id: the fetch brings the record back, and the
  // restore stores it locally and posts it back. The server tells when its copy was stored.
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  platform::MemoryPreferenceStore secondStore;
  GameDataManager second(secondStore);
  second.SetCloudSaveExchange(exchange.get());
  second.LoadData();
  bool fetched = false;
  std::optional<std::int64_t> savedAt;
  second.LoadGameDataFromServer(Constants_Glyphora::_gameDataServerUrl, Constants_Glyphora::_gameDataServerAppKey,
                                [&](const std::vector<std::uint8_t>& bytes, std::optional<std::int64_t> copyTime) {
                                  fetched = true;
                                  savedAt = copyTime;
                                  second.OverwriteData(bytes);
                                });
  // The callback's OverwriteData posts the record back, so fetched alone would end the wait with
  // that post still under way, and the count of saves below would come out short.
  ASSERT_TRUE(RunFramesUntil([&] { return fetched && exchange->PendingCount() == 0; }));
  ASSERT_TRUE(savedAt.has_value());
  // Measured against the system clock and not the fixture's fixed one, since the time comes from
  // the server; 60 seconds leave room for a slow machine.
  EXPECT_LE(std::abs(*savedAt - before), 60) << "the copy was stored moments ago";
  EXPECT_EQ(second._playerStat, first._playerStat);
  // Compares the stored text as well, which shows that the restore reached the preference store
  // and not just the record in memory.
  EXPECT_EQ(secondStore.GetString("StageClearState", ""), firstStore.GetString("StageClearState", ""));
  int saves = 0;
  for (const std::string& line : platform::LogLines()) saves += line.find("Save Success") != std::string::npos ? 1 : 0;
  // One save is the first manager's, the other the post after the restore. SetUp cleared the log,
  // so no earlier test adds to the count.
  EXPECT_EQ(saves, 2);
}

TEST_F(CloudSaveEndToEndTest, APlayerWithoutAServerCopyGetsNoRecord) {
  platform::MemoryPreferenceStore store;
  GameDataManager manager(store);
  manager.SetCloudSaveExchange(exchange.get());
  manager.LoadData();
  bool fetched = false;
  bool failed = false;
  manager.LoadGameDataFromServer(Constants_Glyphora::_gameDataServerUrl, Constants_Glyphora::_gameDataServerAppKey,
                                 [&](const std::vector<std::uint8_t>&, std::optional<std::int64_t>) { fetched = true; }, [&](bool) { failed = true; });
  // The server answers a fetch for an unknown user with status 200 and the word error. That has to
  // arrive here as a failure callback, yet without a "Load Failed" line, because having no record
  // is a normal state for a new player.
  ASSERT_TRUE(RunFramesUntil([&] { return failed; }));
  EXPECT_FALSE(fetched);
  EXPECT_FALSE(platform::LogContains("Load Failed"));
  // The fallback comes back, so neither LoadData nor the fruitless fetch wrote a record under this
  // key.
  EXPECT_EQ(store.GetString("StageClearState", "(none)"), "(none)");
}

TEST_F(CloudSaveEndToEndTest, AnotherInstallationCannotReadOrReplaceTheRecordUntilItTakesOverTheIdentity) {
  platform::MemoryPreferenceStore firstStore;
  GameDataManager first(firstStore);
  first.SetCloudSaveExchange(exchange.get());
  first.LoadData();
  first._playerStat._bestScore = 15767;
  first.SaveData(true);
  ASSERT_TRUE(RunFramesUntil([&] { return exchange->PendingCount() == 0; }));
  const std::string id = games.LocalUserId();
  const std::string secret = games.LocalUserSecret();

  // A second installation that knows the player's id (but not the secret) and uses it.
  glyphora_server::testing_support::TempFolder otherFolder;
  platform::LocalGamesService intruder(otherFolder.Path());
  intruder.Authenticate({});
  // The id is the real one and the secret a new one, so the two refusals below turn on the secret
  // alone.
  ASSERT_TRUE(intruder.AdoptIdentity(id, platform::LocalGamesService::NewSecret()));
  // This exchange is not bound to the engine's driver, hence the Update calls in the waits below;
  // the ticks serve the fixture's own exchange.
  CloudSaveExchange intruderExchange(*client, intruder, clock);
  bool fetched = false;
  bool failed = false;
  bool replied = false;
  intruderExchange.LoadGameDataFromServer(Constants_Glyphora::_gameDataServerUrl, Constants_Glyphora::_gameDataServerAppKey,
                                          [&](const std::vector<std::uint8_t>&, std::optional<std::int64_t>) { fetched = true; },
                                          [&](bool answered) {
                                            failed = true;
                                            replied = answered;
                                          });
  intruderExchange.SaveRecord("QUJD");
  // The load reports through its callback but the save has none here, so its end shows only in the
  // pending count.
  ASSERT_TRUE(RunFramesUntil([&] {
    intruderExchange.Update(1.0f / 60.0f);
    return failed && intruderExchange.PendingCount() == 0;
  }));
  EXPECT_FALSE(fetched);
  EXPECT_TRUE(replied) << "a refusal was taken for no reply";
  EXPECT_TRUE(platform::LogContains("Load Failed : HTTP 403"));
  EXPECT_TRUE(platform::LogContains("Save Failed : HTTP 403"));

  // With the whole identity (what a transfer code carries) the record comes back.
  ASSERT_TRUE(intruder.AdoptIdentity(id, secret));
  std::vector<std::uint8_t> restored;
  intruderExchange.LoadGameDataFromServer(Constants_Glyphora::_gameDataServerUrl, Constants_Glyphora::_gameDataServerAppKey,
                                          [&](const std::vector<std::uint8_t>& bytes, std::optional<std::int64_t>) { restored = bytes; });
  ASSERT_TRUE(RunFramesUntil([&] {
    intruderExchange.Update(1.0f / 60.0f);
    return !restored.empty();
  }));
  platform::MemoryPreferenceStore secondStore;
  GameDataManager second(secondStore);
  second.LoadData();
  second.OverwriteData(restored);
  // The first player's score also shows that the refused SaveRecord did not replace the record on
  // the server.
  EXPECT_EQ(second._playerStat._bestScore, 15767);
}

TEST_F(CloudSaveEndToEndTest, TheResultScreensScorePostReachesTheServersLeaderboard) {
  games.UseLeaderboardServer(*client, "http://127.0.0.1:" + std::to_string(server->Port()), "glyphora");
  CloudSaveExchange::SetSharedInstance(exchange.get());
  AnalyticsHudServices services;
  ASSERT_TRUE(services.IsSignedIn());
  // The lower score follows the higher one on the same board: the page must then hold one entry
  // with 4096, neither a second row nor the latest value.
  services.PostLeaderboardScore(Constants_Glyphora::_leaderboardId[3], 4096);
  services.PostLeaderboardScore(Constants_Glyphora::_leaderboardId[3], 1024);
  std::optional<platform::LeaderboardPage> page;
  bool answered = false;
  // The posts go first on the same client; the load is sent once they have ended.
  ASSERT_TRUE(RunFramesUntil([&] { return client->ActiveCount() == 0; }));
  games.LoadLeaderboard(3, [&](std::optional<platform::LeaderboardPage> loaded) {
    answered = true;
    page = std::move(loaded);
  });
  ASSERT_TRUE(RunFramesUntil([&] { return answered; }));
  // The shared pointer outlives the test while the exchange ends in TearDown, so it is cleared
  // here.
  CloudSaveExchange::SetSharedInstance(nullptr);
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->top.size(), 1u);
  EXPECT_EQ(page->top[0].score, 4096);
  ASSERT_TRUE(page->own.has_value());
  EXPECT_EQ(page->own->rank, 1);
  EXPECT_EQ(page->own->name, page->top[0].name);
  // The public name must not give away the player's id, which is half of what is needed to take
  // over the identity.
  EXPECT_EQ(page->own->name.find(games.LocalUserId()), std::string::npos);

  bool other = false;
  games.LoadLeaderboard(4, [&](std::optional<platform::LeaderboardPage> loaded) {
    // Becomes true just for a page that loaded and is empty, so a failed load runs into the frame
    // limit instead of passing for an empty board. It also shows that the scores for board 3
    // stayed there.
    other = loaded.has_value() && loaded->top.empty() && !loaded->own.has_value();
  });
  ASSERT_TRUE(RunFramesUntil([&] { return other; }));
}

}  // namespace
}  // namespace glyphora
