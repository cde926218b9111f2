/*
 * Sends HTTP requests to a running server on loopback and checks the answers, the log and what is
 * kept. A test usually stores a record with StoreBody, provokes something, and fetches with
 * FetchBody to see which text survived. PostLive signs with the fixture's kSecret unless it is
 * given another secret, so a player first stored that way is bound to kSecret. The tests of kept
 * copies also read the store directly and run the operator's command on the same database. The
 * last test needs no server and covers the parsing of the command line.
 */
#include "server/GameDataServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "server/CopiesCommand.h"
#include "server/LiveRequest.h"

namespace glyphora_server {
namespace {

using testing_support::ServerFixture;

// Order 0 asks the server to store and order 1 to fetch. The JSON library escapes the values, so a
// user name with a line break still makes valid JSON; it throws on text that is not UTF-8, so a
// body with such bytes has to be written by hand.
std::string StoreBody(const std::string& user, const std::string& data, const std::string& appKey = "glyphora") {
  return nlohmann::ordered_json{{"appkey", appKey}, {"username", user}, {"order", 0}, {"data", data}}.dump();
}
std::string FetchBody(const std::string& user, const std::string& appKey = "glyphora") {
  return nlohmann::ordered_json{{"appkey", appKey}, {"username", user}, {"order", 1}}.dump();
}

class GameDataServerTest : public ServerFixture {
 protected:
  ServerOptions Options() const override {
    ServerOptions options = ServerFixture::Options();
    // Two app keys let the tests show that one user name under two keys means two separate
    // players.
    options.appKeys = {"glyphora", "other"};
    // Small enough for a body with 8192 characters of data to be too large, while the other
    // requests here stay well below it.
    options.maxBodyBytes = 4096;
    return options;
  }
};

TEST_F(GameDataServerTest, AStoredRecordIsFetchedBackAsAJsonStringPerKeyAndUser) {
  EXPECT_EQ(PostLive(StoreBody("alice", "QUJD")).status, 200);
  // Same user name under the other key: this must not replace the first record, as the fetches
  // below confirm.
  EXPECT_EQ(PostLive(StoreBody("alice", "REVG", "other")).status, 200);
  EXPECT_EQ(PostLive(StoreBody("bob", "R0hJ")).status, 200);
  const platform::HttpResponse fetched = PostLive(FetchBody("alice"));
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.body, "\"QUJD\"");
  EXPECT_EQ(PostLive(FetchBody("alice", "other")).body, "\"REVG\"");
  EXPECT_EQ(PostLive(FetchBody("bob")).body, "\"R0hJ\"");
  // A later store replaces the kept text.
  EXPECT_EQ(PostLive(StoreBody("alice", "SktM")).status, 200);
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"SktM\"");
}

TEST_F(GameDataServerTest, AUserWithoutARecordGetsTheWordError) {
  PostLive(StoreBody("alice", "QUJD"));
  // A record for alice exists, so a loose match would return it. The name with quotes has to be
  // taken as plain text and not as part of a query, and ALICE shows that case counts.
  for (const std::string user : {"nobody", "alice' OR '1'='1", "ALICE"}) {
    SCOPED_TRACE(user);
    const platform::HttpResponse fetched = PostLive(FetchBody(user));
    // A missing record is not an HTTP failure: the status is 200, and the client tells the case by
    // the body alone.
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.body, "\"error\"");
  }
}

TEST_F(GameDataServerTest, RefusesBadRequestsAndKeepsWhatWasStored) {
  PostLive(StoreBody("alice", "QUJD"));
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  // Cases sit close to the rules they test: the long name is one character over the limit, QUJDR
  // has five characters where Base64 comes in fours, and Q=JD has its padding before the end. The
  // stores among them carry other text than the kept QUJD, so the fetch after the loop would show
  // one that slipped through.
  const Case cases[] = {
      {"not JSON", "{\"appkey\":", 400},
      {"not UTF-8", std::string(R"({"appkey":"glyphora","username":"a)") + "\xff" + R"(","order":1})", 400},
      {"not an object", "[\"glyphora\",\"alice\",0]", 400},
      {"unknown appkey", StoreBody("alice", "WFla", "glyphora2"), 403},
      {"no username", R"({"appkey":"glyphora","order":1})", 400},
      {"empty username", StoreBody("", "WFla"), 400},
      {"username too long", StoreBody(std::string(LiveRequest::kMaxUserNameLength + 1, 'u'), "WFla"), 400},
      {"username with a line break", StoreBody("ali\nce", "WFla"), 400},
      {"order as text", R"({"appkey":"glyphora","username":"alice","order":"1"})", 400},
      {"unknown order", R"({"appkey":"glyphora","username":"alice","order":2})", 400},
      {"store without data", R"({"appkey":"glyphora","username":"alice","order":0})", 400},
      {"empty data", StoreBody("alice", ""), 400},
      {"data not Base64", StoreBody("alice", "QU$D"), 400},
      {"data with bad padding", StoreBody("alice", "Q=JD"), 400},
      {"data of a bad length", StoreBody("alice", "QUJDR"), 400},
      {"oversize body", StoreBody("alice", std::string(8192, 'A')), 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::HttpResponse response = PostLive(c.body);
    EXPECT_EQ(response.status, c.status);
    // The oversize request is judged by its status alone; the other refusals must also answer with
    // the word error.
    if (c.status != 413) {
      EXPECT_EQ(response.body, "\"error\"");
    }
  }
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"QUJD\"");
}

TEST_F(GameDataServerTest, RecordsSurviveARestartAndNeitherRecordsSecretsNorNamesAreLogged) {
  const std::string data = "U2VjcmV0UmVjb3JkVGV4dA==";
  const std::string user = "local-5e1f0a9b3c7d4e2f8a6b0c1d3e5f7a9b";
  PostLive(StoreBody(user, data));
  // A store with the wrong secret is refused, which puts the log lines of a refusal under the
  // search below too.
  PostLive(StoreBody(user, data), "an0ther-secret-that-is-wrong");
  // A new server instance has nothing in memory, so the fetch can be answered just from what was
  // written to the database.
  StopServer();
  StartServer();
  EXPECT_EQ(PostLive(FetchBody(user)).body, "\"" + data + "\"");
  const std::vector<std::string> lines = LogLines();
  // Without any lines the search below would pass without having looked at anything.
  EXPECT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    // Pieces are searched for as well as whole values: the start of the wrong secret, and the
    // eight characters after "local-" in the user name. A shortened form in the log would
    // therefore be found too.
    for (const std::string& hidden : {data, std::string(kSecret), std::string("an0ther"), user, user.substr(6, 8)}) {
      EXPECT_EQ(line.find(hidden), std::string::npos) << line;
    }
  }
}

TEST_F(GameDataServerTest, TheFirstStoreBindsTheSecretAndOtherSecretsAreRefused) {
  // The player's first store ties alice to kSecret; the cases below are measured against that
  // binding.
  ASSERT_EQ(PostLive(StoreBody("alice", "QUJD")).status, 200);
  struct Case {
    const char* name;
    std::string authorization;  // the whole header value; empty: no header
    int status;
    std::string logged;  // what the refusal's log line says is wrong
  };
  // The lengths lie just outside the accepted range of 16 to 256: one secret has 15 characters,
  // another 257. The last two cases are accepted and show that the scheme's name may be in either
  // case, while Basic is refused even with the right secret.
  const Case cases[] = {
      {"no header", "", 403, "no bearer secret for player-"},
      {"another secret", "Bearer 0000000000000000000000000000000000000000000000000000000000000000", 403, "wrong secret for"},
      {"the secret in another scheme", std::string("Basic ") + kSecret, 403, "an authorization that is not a bearer secret for"},
      {"a secret too short to be one", "Bearer abcdefghijklmno", 403, "a bearer secret too short (under 16 characters) for"},
      {"a secret too long", "Bearer " + std::string(257, 'a'), 403, "a bearer secret too long (over 256 characters) for"},
      {"a secret with a space", std::string("Bearer ") + kSecret + " x", 403, "a bearer secret with characters outside"},
      {"the right secret", std::string("Bearer ") + kSecret, 200, ""},
      {"the right secret, scheme in other case", std::string("bearer ") + kSecret, 200, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::string>> headers;
    if (!c.authorization.empty()) headers.emplace_back("Authorization", c.authorization);
    // Reading needs the secret as much as writing does, so each header is tried with both.
    for (const std::string& body : {FetchBody("alice"), StoreBody("alice", "WFla")}) {
      const std::size_t before = LogLines().size();
      // Sent without PostLive, as the cases need control of the whole header, including having
      // none.
      const platform::HttpResponse response = Send({"POST", Url("/live"), headers, body, 5.0});
      EXPECT_EQ(response.status, c.status) << body;
      if (c.status != 200) {
        EXPECT_EQ(response.body, "\"error\"");
      }
      const std::vector<std::string> lines = LogLines();
      std::string logged;
      // Joins just the lines written since this request began, so a refusal from an earlier case
      // cannot satisfy the check.
      for (std::size_t i = before; i < lines.size(); ++i) logged += lines[i] + "\n";
      if (!c.logged.empty()) {
        EXPECT_NE(logged.find("refused: " + c.logged), std::string::npos) << logged;
      }
      // The log names what is wrong with a secret, never the secret.
      const std::size_t space = c.authorization.find(' ');
      // Looks for the first 12 characters after the scheme, which finds a shortened secret as
      // well. Without a header there is no space and nothing to look for.
      if (space != std::string::npos) {
        EXPECT_EQ(logged.find(c.authorization.substr(space + 1, 12)), std::string::npos) << logged;
      }
    }
  }
  // Nothing of the refused stores was kept; another player binds a secret of their own.
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"WFla\"");
  const std::string bobSecret = "b0b5-own-secret-of-sixteen-or-more";
  EXPECT_EQ(PostLive(StoreBody("bob", "R0hJ"), bobSecret).status, 200);
  // PostLive signs with kSecret here, which is right for alice but not for bob: a secret opens one
  // player's record and no other.
  EXPECT_EQ(PostLive(FetchBody("bob")).status, 403);
  EXPECT_EQ(PostLive(FetchBody("bob"), bobSecret).body, "\"R0hJ\"");
}

TEST_F(GameDataServerTest, EveryStoreIsKeptAsACopyAndOldCopiesGoOnlyPastFiftyAndThirtyDays) {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  const std::int64_t today = 1'800'000'000;
  std::int64_t now = today - 40 * kDay;
  // The store asks this function for the time and the function reads now by reference, so
  // assigning to now moves the server's clock for the stores that follow.
  store->SetNow([&] { return now; });
  // Gives a different valid Base64 text for each i: 0 gives QAJD, 40 gives QOJDAAAA, and 104 gives
  // QAJD followed by 16 times A. The length is always a multiple of four, so the server accepts
  // it.
  auto data = [](int i) { return "Q" + std::string(1, static_cast<char>('A' + i % 26)) + "JD" + std::string(4 * (i / 26), 'A'); };
  // 40 copies 40 days ago and 20 ten days ago: all kept while there are no more than 50 old ones.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(PostLive(StoreBody("alice", data(i))).status, 200);
  now = today - 10 * kDay;
  for (int i = 40; i < 60; ++i) ASSERT_EQ(PostLive(StoreBody("alice", data(i))).status, 200);
  // 45 more today: the last 50 are kept, and every copy of the last 30 days.
  now = today;
  for (int i = 60; i < 105; ++i) ASSERT_EQ(PostLive(StoreBody("alice", data(i))).status, 200);
  const auto copies = store->ListCopies("glyphora", "alice");
  ASSERT_TRUE(copies.has_value());
  // A copy goes only when it is both older than 30 days and outside the newest 50. The newest 50
  // are numbers 55 to 104 and the last 30 days hold 40 to 104, so together 65 stay and the 40
  // oldest are gone.
  ASSERT_EQ(copies->size(), 65u);
  EXPECT_EQ(copies->front().created, today - 10 * kDay);
  EXPECT_EQ(copies->back().created, today);
  EXPECT_EQ(copies->back().size, static_cast<std::int64_t>(data(104).size()));
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"" + data(104) + "\"");

  // The operator puts the first kept copy back: it becomes the newest, and nothing is lost.
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string> args{"restore", "--user", "alice", "--id", std::to_string(copies->front().id),
                                      "--data-dir", folder.Path().string(), "--db", Database()};
  EXPECT_EQ(CopiesCommand::Run(args, out, err), 0) << err.str();
  // The first kept copy is number 40. The running server returns it at once, although the command
  // wrote to the database without going through the server.
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"" + data(40) + "\"");
  // The restore adds a new copy and leaves the old one in its place, so 65 become 66.
  EXPECT_EQ(store->ListCopies("glyphora", "alice")->size(), 66u);
  std::ostringstream list;
  EXPECT_EQ(CopiesCommand::Run({"list", "--user", "alice", "--data-dir", folder.Path().string(), "--db", Database()}, list, err), 0);
  EXPECT_NE(list.str().find("66 copies"), std::string::npos) << list.str();
  EXPECT_NE(list.str().find(std::to_string(copies->front().id) + "  "), std::string::npos);
  // Bob has stored nothing, so there is no copy to put back and the command reports failure.
  EXPECT_EQ(CopiesCommand::Run({"restore", "--user", "bob", "--id", "1", "--data-dir", folder.Path().string(), "--db", Database()},
                               out, err),
            1);
}

TEST_F(GameDataServerTest, TheCopiesCommandOpensOnlyAnExistingStoreAndTakesTheUserAsTheLogShowsIt) {
  // Two copies for alice under glyphora and one under other, so the count printed tells which of
  // the two players was found.
  ASSERT_EQ(PostLive(StoreBody("alice", "QUJD")).status, 200);
  ASSERT_EQ(PostLive(StoreBody("alice", "REVG")).status, 200);
  ASSERT_EQ(PostLive(StoreBody("bob", "R0hJ")).status, 200);
  ASSERT_EQ(PostLive(StoreBody("alice", "SktM", "other")).status, 200);
  // The tag depends on the app key as well as the name, so the two players called alice have
  // different tags.
  const std::string alice = GameDataServer::UserTag("glyphora", "alice");
  const std::string otherAlice = GameDataServer::UserTag("other", "alice");
  const std::filesystem::path mistyped = folder.Path() / "no-such-folder";
  const std::vector<std::string> where{"--data-dir", folder.Path().string(), "--db", Database()};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string expected;  // a piece of what the command writes (standard output and error)
  };
  // Exit status 1 means that the command was understood but found no such player or a conflicting
  // app key; 2 means that the arguments themselves were wrong. An option after --user is not
  // swallowed as its value, so a forgotten name is reported instead of searched for.
  const Case cases[] = {
      {"by name", {"list", "--user", "alice"}, 0, "2 copies of " + alice + ";"},
      {"by the digest of the log", {"list", "--user", alice}, 0, "2 copies of " + alice + ";"},
      {"by app key and digest", {"list", "--user", "other/" + otherAlice}, 0, "1 copy of " + otherAlice + ";"},
      {"by the digest with its app key", {"list", "--user", otherAlice, "--app-key", "other"}, 0, "1 copy of " + otherAlice},
      {"a digest of another app key", {"list", "--user", "glyphora/" + alice, "--app-key", "other"}, 1,
       "glyphora/" + alice + " is of app key glyphora, not other"},
      {"a digest of nobody", {"list", "--user", "player-00000000"}, 1, "no player of app key glyphora with copies is player-00000000"},
      {"an option as the user", {"list", "--user", "--id", "1"}, 2, "--user needs a value (found the option --id)"},
      {"help", {"list", "--help"}, 0, "usage: glyphora-server copies list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    // The options for the location go last, so each case lists just what it is about. The help
    // case shows that --help is answered even without --user.
    args.insert(args.end(), where.begin(), where.end());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(CopiesCommand::Run(args, out, err), c.exitCode) << err.str();
    EXPECT_NE((out.str() + err.str()).find(c.expected), std::string::npos) << out.str() << err.str();
  }

  // A mistyped data folder is said to hold no game data, and nothing is made there.
  std::ostringstream out;
  std::ostringstream err;
  // Given no --db, the command looks for gamedata.sqlite inside the data folder.
  EXPECT_EQ(CopiesCommand::Run({"list", "--user", "alice", "--data-dir", mistyped.string()}, out, err), 1);
  EXPECT_NE(err.str().find("no game data at " + (mistyped / "gamedata.sqlite").string()), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(mistyped));

  // A restore by the digest puts the first copy back.
  const auto copies = store->ListCopies("glyphora", "alice");
  ASSERT_TRUE(copies.has_value());
  ASSERT_EQ(copies->size(), 2u);
  // Copies are listed oldest first, so this is QUJD, which REVG had replaced as the current
  // record.
  std::vector<std::string> restore{"restore", "--user", "glyphora/" + alice, "--id", std::to_string(copies->front().id)};
  restore.insert(restore.end(), where.begin(), where.end());
  EXPECT_EQ(CopiesCommand::Run(restore, out, err), 0) << err.str();
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"QUJD\"");
}

TEST_F(GameDataServerTest, ServesTheSettingsFileAndTheHealthCheck) {
  // The file does not exist yet. The same request succeeds further down without a restart, so the
  // server looks for the file when asked and not just at its start. The query after the question
  // mark plays no part in finding it.
  EXPECT_EQ(Send({"GET", Url("/Glyphora.setting.txt?a=12345"), {}, {}, 5.0}).status, 404);
  const std::string settings = "{\"last_version_aos\": 5, \"last_version_ios\": 6}\n";
  {
    std::ofstream out(folder.Path() / GameDataServer::kSettingsFileName, std::ios::binary);
    out << settings;
  }
  const platform::HttpResponse file = Send({"GET", Url("/Glyphora.setting.txt?a=12345"), {}, {}, 5.0});
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.body, settings);
  const platform::HttpResponse health = Send({"GET", Url("/health"), {}, {}, 5.0});
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, "{\"status\":\"ok\"}");
  // A known path with the wrong method gives 405, an unknown path 404.
  EXPECT_EQ(Send({"GET", Url("/live"), {}, {}, 5.0}).status, 405);
  EXPECT_EQ(Send({"GET", Url("/nothing"), {}, {}, 5.0}).status, 404);
}

TEST(ServerOptionsTest, ParsesTheOptionsAndRefusesBadValues) {
  ServerOptions options;
  std::string error;
  // The empty name in "a,,b" is dropped, leaving two keys, and a rate of 0 is a valid value.
  ASSERT_TRUE(ServerOptions::Parse({"--host", "0.0.0.0", "--port", "9000", "--data-dir", "/tmp/d", "--app-keys", "a,,b",
                                    "--max-body", "2048", "--base-path", "/v2/live", "--db", "postgresql:///g", "--threads",
                                    "2", "--max-connections", "64", "--request-timeout", "3", "--idle-timeout", "2",
                                    "--rate-per-address", "0", "--rate-per-user", "7"},
                                   options, error))
      << error;
  EXPECT_EQ(options.database, "postgresql:///g");
  EXPECT_EQ(options.threads, 2);
  EXPECT_EQ(options.maxConnections, 64u);
  EXPECT_EQ(options.requestSeconds, 3);
  EXPECT_EQ(options.idleSeconds, 2);
  EXPECT_EQ(options.addressRate, 0.0);
  EXPECT_EQ(options.userRate, 7.0);
  EXPECT_EQ(options.host, "0.0.0.0");
  EXPECT_EQ(options.port, 9000);
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.appKeys, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(options.maxBodyBytes, 2048u);
  EXPECT_EQ(options.basePath, "/v2/live");

  ServerOptions defaults;
  ASSERT_TRUE(ServerOptions::Parse({}, defaults, error));
  EXPECT_EQ(defaults.host, "127.0.0.1");
  EXPECT_EQ(defaults.port, 8765);
  EXPECT_EQ(defaults.appKeys, std::vector<std::string>{"glyphora"});
  EXPECT_FALSE(defaults.dataDir.empty());

  // Each entry breaks one rule: a port above 65535, a number that is none, an option without its
  // value, a key list with nothing but empty names, a path without a leading slash, an unknown
  // option, or a value below the smallest allowed. Unlike 0, a negative rate is refused.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--port", "70000"}, {"--port", "x"}, {"--port"}, {"--app-keys", ","}, {"--max-body", "1"},
           {"--base-path", "live"}, {"--verbose"}, {"--threads", "0"}, {"--max-connections", "x"},
           {"--rate-per-user", "-1"}, {"--db"}}) {
    ServerOptions o;
    EXPECT_FALSE(ServerOptions::Parse(bad, o, error)) << bad[0];
  }
}

}  // namespace
}  // namespace glyphora_server
