/*
 * Tests how saved records travel to and from the cloud server, with a fake HTTP client and a fake
 * games service in place of the network and the sign-in. Requests are recorded as they are sent; a
 * test queues a reply with Answer, and Frames delivers it and advances the exchange's timers. The
 * first tests check requests, replies, the timeout and cancelling on the exchange itself. Later
 * ones put a GameDataManager with a memory store on top and check what is stored locally and what
 * is posted. The last test covers taking the host out of a URL.
 */
#include "data/CloudSaveExchange.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CloudSaveTestDoubles.h"
#include "data/Base64.h"
#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "data/NrbfWriter.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"

namespace glyphora {
namespace {

using testing_support::FakeGamesService;
using testing_support::FakeHttpClient;

constexpr float kFrame = 1.0f / 60.0f;
const std::string kHost = "https://data.example.test/live";

class CloudSaveExchangeTest : public ::testing::Test {
 protected:
  // Keeps the echo off except while a test captures stderr, and empties the log so that searches
  // see only lines of the current test.
  void SetUp() override {
    platform::SetLogEcho(false);
    platform::ClearLog();
  }
  // The echo setting outlives the fixture, so it is put back for the tests that follow.
  void TearDown() override { platform::SetLogEcho(true); }

  // One frame as the game loop runs it: transfers first, then the exchange's timers.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      http.Update();
      exchange.Update(kFrame);
    }
  }

  FakeHttpClient http;
  FakeGamesService games;
  // The seconds, here 7, turn up as the dnl value in the request address.
  platform::FixedClock clock{platform::DateTime{2026, 6, 15, 12, 34, 7}};
  // Declared after http, games and clock, so it is destroyed before them: its destructor still
  // cancels open requests through http.
  CloudSaveExchange exchange{http, games, clock};
  int successes = 0;
  int failures = 0;
  std::optional<std::vector<std::uint8_t>> loaded;
};

// ---- Store -----------------------------------------------------------------------------------

TEST_F(CloudSaveExchangeTest, AStorePostsTheCompactBodyWithItsHeadersToTheClockedAddress) {
  exchange.PostGameData(kHost, "glyphora", "player-1", "QUJD");
  ASSERT_EQ(http.sent.size(), 1u);
  const platform::HttpRequest& request = http.sent[0].request;
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, kHost + "?dnl=7");
  // Compared as exact text, so the order of the keys and the absence of spaces matter.
  EXPECT_EQ(request.body, R"({"appkey":"glyphora","username":"player-1","order":0,"data":"QUJD"})");
  EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "text/json"},
                                                                               {"Cache-Control", "no-store"}}));
  clock.Set({2026, 6, 15, 12, 35, 59});
  exchange.PostGameData(kHost, "glyphora", "x\"y", "");
  // The clock is read anew for each request, so the second address ends in 59.
  EXPECT_EQ(http.sent[1].request.url, kHost + "?dnl=59");
  EXPECT_EQ(http.sent[1].request.body, R"({"appkey":"glyphora","username":"x\"y","order":0,"data":""})");
  // A name that is not UTF-8 is sent with replacement characters instead of stopping the frame.
  exchange.PostGameData(kHost, "glyphora", "a\xff", "QUJD");
  // Joined from pieces because a raw string does not process escapes. The three bytes are U+FFFD
  // in UTF-8, which takes the place of the single bad byte.
  EXPECT_EQ(http.sent[2].request.body,
            std::string(R"({"appkey":"glyphora","username":"a)") + "\xEF\xBF\xBD" + R"(","order":0,"data":"QUJD"})");
}

TEST_F(CloudSaveExchangeTest, AStoreReportsItsOutcomeOnlyWhenTheTransferEnds) {
  struct Case {
    const char* name;
    platform::HttpResponse reply;
    bool succeeds;
    const char* logged;  // as the log writes it, with its level
  };
  // A refusal is an error; no reply at all (offline) only a warning.
  const Case cases[] = {
      {"accepted", {200, "", "\"ok\""}, true, "Save Success\n"},
      {"refused", {403, "", "error"}, false, "[error] Save Failed : HTTP 403\n"},
      {"no connection", {0, "Connection refused", ""}, false, "[warn] Save Failed : the server could not be reached (Connection refused)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ClearLog();
    successes = failures = 0;
    exchange.PostGameData(kHost, "glyphora", "player-1", "QUJD", [&] { ++successes; }, [&] { ++failures; });
    // Still running after more than five seconds: nothing is claimed yet.
    Frames(6 * 60);
    EXPECT_FALSE(platform::LogContains("Save"));
    EXPECT_EQ(successes + failures, 0);
    EXPECT_EQ(exchange.PendingCount(), 1u);
    // This only queues the reply; the single frame run below delivers it and triggers the
    // callback.
    http.Answer(http.sent.back().id, c.reply);
    // The expected text includes the level, which is looked for in the echoed output, so the echo
    // is on just for the frame that logs.
    platform::SetLogEcho(true);
    ::testing::internal::CaptureStderr();
    Frames(1);
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    platform::SetLogEcho(false);
    EXPECT_EQ(successes, c.succeeds ? 1 : 0);
    EXPECT_EQ(failures, c.succeeds ? 0 : 1);
    EXPECT_NE(echoed.find(c.logged), std::string::npos) << echoed;
    EXPECT_EQ(exchange.PendingCount(), 0u);
  }
}

TEST_F(CloudSaveExchangeTest, ACloudSaveIsSentOnlyWhileSignedIn) {
  games.signedIn = false;
  exchange.SaveRecord("QUJD");
  EXPECT_TRUE(http.sent.empty());
  games.signedIn = true;
  exchange.SaveRecord("QUJD");
  ASSERT_EQ(http.sent.size(), 1u);
  // SaveRecord is given only the data: the address comes from the constants and the user name from
  // the games service.
  EXPECT_EQ(http.sent[0].request.url, Constants_Glyphora::_gameDataServerUrl + "?dnl=7");
  EXPECT_EQ(http.sent[0].request.body, R"({"appkey":"glyphora","username":"player-1","order":0,"data":"QUJD"})");
}

// ---- Fetch -----------------------------------------------------------------------------------

TEST_F(CloudSaveExchangeTest, AFetchPostsItsBodyWithoutHeaders) {
  exchange.LoadGameDataFromServer(kHost, "glyphora");
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].request.method, "POST");
  EXPECT_EQ(http.sent[0].request.url, kHost + "?dnl=7");
  // A fetch is order 1 and carries no data, while a store is order 0. The caller does not pass the
  // user name; it is that of the signed-in user.
  EXPECT_EQ(http.sent[0].request.body, R"({"appkey":"glyphora","username":"player-1","order":1})");
  EXPECT_TRUE(http.sent[0].request.headers.empty());
}

TEST_F(CloudSaveExchangeTest, AFetchReplyIsDecodedOrEndsInTheFailureCallback) {
  struct Case {
    const char* name;
    platform::HttpResponse reply;
    // The decoded bytes, or no value where the failure callback is expected instead.
    std::optional<std::vector<std::uint8_t>> bytes;
    const char* logged;  // as the log writes it, with its level; nullptr: nothing logged
    bool replied;        // what the failure callback is told: the server answered
  };
  // A refusal or a reply that cannot be read is an error; no reply at all (offline) a warning.
  const std::vector<std::uint8_t> abc{'A', 'B', 'C'};
  // The data may arrive bare or as a JSON string. The word error in a 200 reply is a failure that
  // logs nothing, and a 500 fails even though its body would decode to ABC.
  const Case cases[] = {
      {"bare text", {200, "", "QUJD"}, abc, nullptr, true},
      {"JSON string", {200, "", "\"QUJD\""}, abc, nullptr, true},
      {"bare error", {200, "", "error"}, std::nullopt, nullptr, true},
      {"quoted error", {200, "", "\"error\""}, std::nullopt, nullptr, true},
      {"empty reply", {200, "", ""}, std::nullopt, "[warn] Load Failed : the server sent an empty reply", true},
      {"not Base64", {200, "", "\"Q$JD\""}, std::nullopt, "[error] Load Failed : the reply is not Base64", true},
      {"error status", {500, "", "QUJD"}, std::nullopt, "[error] Load Failed : HTTP 500", true},
      {"wrong secret", {403, "", "error"}, std::nullopt, "[error] Load Failed : HTTP 403", true},
      {"transfer error", {0, "Connection refused", ""}, std::nullopt, "[warn] Load Failed : Connection refused", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ClearLog();
    loaded.reset();
    failures = 0;
    std::optional<bool> replied;
    exchange.LoadGameDataFromServer(
        kHost, "glyphora", [&](const std::vector<std::uint8_t>& bytes, std::optional<std::int64_t>) { loaded = bytes; },
        [&](bool answered) {
          ++failures;
          replied = answered;
        });
    Frames(3);
    http.Answer(http.sent.back().id, c.reply);
    platform::SetLogEcho(true);
    ::testing::internal::CaptureStderr();
    Frames(2);
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    platform::SetLogEcho(false);
    EXPECT_EQ(loaded, c.bytes);
    EXPECT_EQ(failures, c.bytes ? 0 : 1);
    // Only the failure callback sets replied, so the table's value is not checked for the rows
    // that succeed.
    if (failures > 0) {
      EXPECT_EQ(replied, c.replied);
    }
    if (c.logged != nullptr) {
      EXPECT_NE(echoed.find(c.logged), std::string::npos) << echoed;
    } else {
      // Checked for the two good replies and for the two that say error.
      EXPECT_TRUE(platform::LogLines().empty());
    }
    EXPECT_EQ(exchange.PendingCount(), 0u);
  }
}

// The copy's time rides in a reply header beside the unchanged body; anything but a plain
// number of seconds is no time.
TEST_F(CloudSaveExchangeTest, AFetchedCopyCarriesTheServersTimeWhenItSaysOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::int64_t> savedAt;
  };
  const Case cases[] = {
      {"no header", {}, std::nullopt},
      {"seconds", {{"x-saved-at", "1781512200"}}, 1781512200},
      {"not a number", {{"x-saved-at", "yesterday"}}, std::nullopt},
      {"negative", {{"x-saved-at", "-5"}}, std::nullopt},
      {"far too long", {{"x-saved-at", "99999999999999999999"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at a value that no case expects, so the test also fails if the callback never runs,
    // even where no time is expected.
    std::optional<std::int64_t> savedAt = -1;
    exchange.LoadGameDataFromServer(kHost, "glyphora",
                                    [&](const std::vector<std::uint8_t>&, std::optional<std::int64_t> time) { savedAt = time; });
    Frames(1);
    platform::HttpResponse reply{200, "", "\"QUJD\""};
    reply.headers = c.headers;
    http.Answer(http.sent.back().id, reply);
    Frames(2);
    EXPECT_EQ(savedAt, c.savedAt);
  }
}

TEST_F(CloudSaveExchangeTest, AFetchGivesUpAfterTenSecondsOfFrameTimeAndIgnoresALateReply) {
  // Starts as true, so the false checked below can only come from the callback.
  bool replied = true;
  exchange.LoadGameDataFromServer(kHost, "glyphora", [&](const std::vector<std::uint8_t>& bytes, std::optional<std::int64_t>) { loaded = bytes; },
                                  [&](bool answered) {
                                    ++failures;
                                    replied = answered;
                                  });
  Frames(9 * 60);
  EXPECT_EQ(failures, 0);
  // The 540 frames so far made nine seconds; 62 more make 602, just over ten. The two frames
  // beyond 600 leave room for rounding in the summed frame times.
  Frames(62);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(replied);
  EXPECT_TRUE(platform::LogContains("Load Failed : Timeout"));
  EXPECT_EQ(http.cancelled, std::vector<platform::HttpClient::RequestId>{http.sent[0].id});
  // The timeout cancelled this request, so the fake client holds no callback for it and drops the
  // answer.
  http.Answer(http.sent[0].id, {200, "", "QUJD"});
  Frames(2);
  EXPECT_FALSE(loaded.has_value());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(exchange.PendingCount(), 0u);
}

TEST_F(CloudSaveExchangeTest, AFetchWhileSignedOutSendsNothing) {
  games.signedIn = false;
  exchange.LoadGameDataFromServer(kHost, "glyphora", {}, [&](bool replied) {
    ++failures;
    EXPECT_FALSE(replied) << "told of a reply that never came";
  });
  EXPECT_TRUE(http.sent.empty());
  // No frame has been run, so the failure callback must come during the call itself.
  EXPECT_EQ(failures, 1);
}

TEST_F(CloudSaveExchangeTest, DestroyingTheExchangeCancelsWhatIsInFlight) {
  {
    CloudSaveExchange shortLived(http, games, clock);
    shortLived.PostGameData(kHost, "glyphora", "player-1", "QUJD", [&] { ++successes; });
    shortLived.LoadGameDataFromServer(kHost, "glyphora");
  }
  // The store and the fetch were both still open when the scope ended.
  EXPECT_EQ(http.cancelled.size(), 2u);
  // Cancelling removed the callback, so this late answer must reach neither the destroyed exchange
  // nor the success counter.
  http.Answer(http.sent[0].id, {200, "", "ok"});
  http.Update();
  EXPECT_EQ(successes, 0);
}

// ---- Through the record manager --------------------------------------------------------------

class CloudRecordTest : public CloudSaveExchangeTest {
 protected:
  void SetUp() override {
    CloudSaveExchangeTest::SetUp();
    // The exchange is a member of the base fixture, so it outlives the manager that is given its
    // address.
    manager.SetCloudSaveExchange(&exchange);
    manager.LoadData();
  }
  // Builds the text in the form the manager stores: the record as NRBF bytes, then Base64. Tests
  // can therefore compare it directly with the stored StageClearState.
  std::string ServerText(const PlayerStatistics& record) const {
    return Base64::Encode(NrbfWriter::WritePlayerStatistics(record));
  }
  // Starts the restore of the game: the fetched bytes go straight to OverwriteData.
  void FetchAndRestore(platform::HttpResponse reply) {
    manager.LoadGameDataFromServer(kHost, "glyphora",
                                   [&](const std::vector<std::uint8_t>& bytes, std::optional<std::int64_t>) { manager.OverwriteData(bytes); });
    // At this point the fetch is the last request sent; the store that a restore triggers follows
    // only when Frames delivers the reply.
    http.Answer(http.sent.back().id, std::move(reply));
    Frames(2);
  }

  // Declared before manager, which is built on it and is destroyed first.
  platform::MemoryPreferenceStore store;
  GameDataManager manager{store};
};

TEST_F(CloudRecordTest, ACloudSaveStoresLocallyAndPostsTheSameTextOnlyWhenSignedIn) {
  games.signedIn = false;
  manager.SaveData(true);
  // While signed out, a cloud save still writes the local copy but sends nothing.
  EXPECT_TRUE(http.sent.empty());
  EXPECT_NE(store.GetString("StageClearState", ""), "");
  games.signedIn = true;
  manager._playerStat._bestScore = 4096;
  // False asks for the local copy only, even while signed in.
  manager.SaveData(false);
  EXPECT_TRUE(http.sent.empty());
  manager.SaveData(true);
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_NE(http.sent[0].request.body.find("\"data\":\"" + store.GetString("StageClearState", "") + "\""), std::string::npos);
}

TEST_F(CloudRecordTest, ARestoredRecordIsStoredLocallyAndPostedBackAtOnce) {
  PlayerStatistics onServer = GameDataManager::NewRecord();
  onServer._bestScore = 777;
  onServer._rewindItemCount = 9;
  FetchAndRestore({200, "", "\"" + ServerText(onServer) + "\""});
  EXPECT_EQ(manager._playerStat, onServer);
  EXPECT_EQ(store.GetString("StageClearState", ""), ServerText(onServer));
  // The fetch is the first request, and the store that the restore triggers is the second.
  ASSERT_EQ(http.sent.size(), 2u);
  EXPECT_NE(http.sent[1].request.body.find("\"order\":0,\"data\":\"" + ServerText(onServer) + "\""), std::string::npos);
}

TEST_F(CloudRecordTest, AMalformedReplyChangesNothing) {
  manager._playerStat._bestScore = 1234;
  manager.SaveData(false);
  const std::string storedBefore = store.GetString("StageClearState", "");
  const PlayerStatistics before = manager._playerStat;
  // The bodies fail in different ways: not Base64, Base64 of four bytes that are no record, the
  // word error, and nothing at all. Each must leave the record in memory and the stored text as
  // they were.
  for (const std::string& body : {std::string("\"not base64!\""), Base64::Encode(std::vector<std::uint8_t>{1, 2, 3, 4}),
                                  std::string("error"), std::string()}) {
    SCOPED_TRACE(body);
    FetchAndRestore({200, "", body});
    EXPECT_EQ(manager._playerStat, before);
    EXPECT_EQ(store.GetString("StageClearState", ""), storedBefore);
  }
  EXPECT_EQ(http.sent.size(), 4u);  // the fetches only: nothing was posted back
}

TEST_F(CloudRecordTest, WithoutAnExchangeNothingIsSent) {
  // Uses the same store but is never given an exchange, so the store and the fetch each end in
  // their failure callback, which makes 2.
  GameDataManager alone(store);
  int failed = 0;
  alone.PostGameData(kHost, "glyphora", "player-1", "QUJD", {}, [&] { ++failed; });
  alone.LoadGameDataFromServer(kHost, "glyphora", {}, [&](bool replied) {
    ++failed;
    EXPECT_FALSE(replied);
  });
  EXPECT_EQ(failed, 2);
  EXPECT_TRUE(http.sent.empty());
}

}  // namespace
}  // namespace glyphora

namespace glyphora {
namespace {

// The scheme, the host and a port, if there is one, are kept. The path and the query are cut off,
// also when the query follows the host without a path.
TEST(ServerAddressTest, TheSettingsHostIsTheServersSchemeHostAndPort) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8765/live", "http://127.0.0.1:8765"},
      {"https://data.example.test/v2/live?x=1", "https://data.example.test"},
      {"http://host:9", "http://host:9"},
      {"http://host?dnl=3", "http://host"},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(Constants_Glyphora::HostOfUrl(url), host) << url;
  // Ties the two constants together: moving the data server to another host without changing the
  // settings host fails here.
  EXPECT_EQ(Constants_Glyphora::HostOfUrl(Constants_Glyphora::_gameDataServerUrl), Constants_Glyphora::_settingsHostUrl);
}

}  // namespace
}  // namespace glyphora
