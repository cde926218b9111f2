// The leaderboards of the server, and two server instances sharing one database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"

namespace glyphora_server {
namespace {

using testing_support::ServerFixture;

// The values go in unchecked, so a test can also build bodies the server must refuse, such as a
// score of -1 or an age of 8.
std::string ScoreBody(const std::string& user, int age, long long score) {
  return nlohmann::ordered_json{{"appkey", "glyphora"}, {"username", user}, {"age", age}, {"score", score}}.dump();
}
std::string BoardBody(const std::string& user, int age) {
  return nlohmann::ordered_json{{"appkey", "glyphora"}, {"username", user}, {"age", age}}.dump();
}
// The secret depends on the name alone: "ann" always gives "secret-of-ann-0123456789". A test can
// therefore repeat a player's secret later, or send one player's body with another player's
// secret.
std::string Secret(const std::string& user) { return "secret-of-" + user + "-0123456789"; }

class LeaderboardTest : public ServerFixture {
 protected:
  // Signs with the player's own secret; tests that need a mismatch call Post directly.
  platform::HttpResponse PostScore(const std::string& user, int age, long long score) {
    return Post("/leaderboard/post", ScoreBody(user, age, score), Secret(user));
  }
  // With exceptions off, a body that is not JSON gives a discarded value instead of throwing. A
  // wrong status is recorded as a failure but does not end the calling test.
  nlohmann::json Load(const std::string& user, int age) {
    const platform::HttpResponse response = Post("/leaderboard/load", BoardBody(user, age), Secret(user));
    EXPECT_EQ(response.status, 200) << response.body;
    return nlohmann::json::parse(response.body, nullptr, false);
  }
};

TEST_F(LeaderboardTest, KeepsEachPlayersBestPerAgeAndRanksThem) {
  struct Post {
    const char* user;
    int age;
    long long score;
    long long best;  // answered
  };
  // The order of the rows matters. Ann's 300 comes after her 500 and must be answered with 500,
  // while her later 1000 replaces it. Ben's 50 is for age 5, so it must not touch his 900 for age
  // 2.
  const Post posts[] = {
      {"ann", 2, 500, 500}, {"ben", 2, 900, 900}, {"cat", 2, 700, 700}, {"ann", 2, 300, 500},
      {"dan", 2, 700, 700}, {"ann", 2, 1000, 1000}, {"ben", 5, 50, 50},
  };
  for (const Post& post : posts) {
    SCOPED_TRACE(std::string(post.user) + " " + std::to_string(post.score));
    const platform::HttpResponse response = PostScore(post.user, post.age, post.score);
    // This has to be an ASSERT: the parse on the next line throws if a refusal comes back with a
    // body that is not JSON.
    ASSERT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(nlohmann::json::parse(response.body)["best"], post.best);
  }
  const nlohmann::json board = Load("dan", 2);
  // Ann posted three times for this age but holds one line, so four players give four lines. The
  // check also guards the indexing in the loop.
  ASSERT_EQ(board["top"].size(), 4u);
  // Equal scores share a rank: cat and dan both have 700 behind 1000 and 900, so both are third.
  const std::vector<std::pair<long long, int>> expected{{1000, 1}, {900, 2}, {700, 3}, {700, 3}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(board["top"][i]["score"], expected[i].first) << i;
    EXPECT_EQ(board["top"][i]["rank"], expected[i].second) << i;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(board["top"][i]["name"].get<std::string>().rfind("player-", 0), 0u);
  }
  EXPECT_EQ(board["own"]["score"], 700);
  EXPECT_EQ(board["own"]["rank"], 3);
  // The board names players by the tag derived from app key and username, so the expected name
  // comes from the same function.
  EXPECT_EQ(board["top"][0]["name"], GameDataServer::UserTag("glyphora", "ann"));
  // Another age is a board of its own; a player without a score there has no line.
  const nlohmann::json other = Load("dan", 5);
  // Ben's 50 is the one score posted for age 5.
  ASSERT_EQ(other["top"].size(), 1u);
  EXPECT_TRUE(other["own"].is_null());
  // The search includes the JSON quotes, so it looks for the username as a whole string anywhere
  // in the answer.
  EXPECT_EQ(board.dump().find("\"ann\""), std::string::npos);
}

TEST_F(LeaderboardTest, PostsNeedTheBoundSecretAndAWellFormedBody) {
  // This first store binds ann's secret, which gives the rows below something to be checked
  // against.
  ASSERT_EQ(PostLive(R"({"appkey":"glyphora","username":"ann","order":0,"data":"QUJD"})", Secret("ann")).status, 200);
  struct Case {
    const char* name;
    std::string body;
    std::string secret;
    int status;
  };
  // The rows before the last must all be refused. The last one repeats the body of the first two
  // with the right secret, so their 403 can come only from the secret.
  const Case cases[] = {
      {"another player's secret", ScoreBody("ann", 1, 10), Secret("ben"), 403},
      {"no secret", ScoreBody("ann", 1, 10), "", 403},
      {"an age past the last", ScoreBody("ann", 8, 10), Secret("ann"), 400},
      {"a negative score", ScoreBody("ann", 1, -1), Secret("ann"), 400},
      {"a score as text", R"({"appkey":"glyphora","username":"ann","age":1,"score":"10"})", Secret("ann"), 400},
      {"an unknown app key", R"({"appkey":"x","username":"ann","age":1,"score":10})", Secret("ann"), 403},
      {"the right secret", ScoreBody("ann", 1, 10), Secret("ann"), 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Post("/leaderboard/post", c.body, c.secret).status, c.status);
  }
  // Reading a board needs the player's secret just as posting does.
  EXPECT_EQ(Post("/leaderboard/load", BoardBody("ann", 1), Secret("ben")).status, 403);
  EXPECT_EQ(Load("ann", 1)["top"].size(), 1u);
}

// Two servers on one database: what one stores the other answers, and when both see the first
// store of a player at once, exactly one secret is bound.
TEST_F(LeaderboardTest, TwoServersOnOneDatabaseShareRecordsAndBindOneSecretPerPlayer) {
  std::string error;
  // Opened with the same database and folder as the fixture's store, so both work on the same
  // records. It is declared before the server that receives it and is therefore destroyed after
  // it, however the test ends.
  std::unique_ptr<GameDataStore> otherStore = GameDataStore::Open(Database(), folder.Path(), error);
  ASSERT_NE(otherStore, nullptr) << error;
  GameDataServer other(Options(), *otherStore, {});
  ASSERT_TRUE(other.Start());
  // The port is asked for after Start because the options request port 0, which leaves the choice
  // to the system.
  const std::string otherLive = "http://127.0.0.1:" + std::to_string(other.Port()) + "/live";
  // Order 0 carries data and stores it; order 1, in the next helper, carries none and fetches.
  auto storeBody = [](const std::string& user, const std::string& data) {
    return nlohmann::ordered_json{{"appkey", "glyphora"}, {"username", user}, {"order", 0}, {"data", data}}.dump();
  };
  auto fetchBody = [](const std::string& user) {
    return nlohmann::ordered_json{{"appkey", "glyphora"}, {"username", user}, {"order", 1}}.dump();
  };
  auto bearer = [](const std::string& secret) {
    return std::vector<std::pair<std::string, std::string>>{{"Authorization", "Bearer " + secret}};
  };
  // Each player adds two neighbouring requests, one for each server, with different secrets and
  // data. Player 3 has entries 6 and 7, and the loop below relies on that layout.
  std::vector<platform::HttpRequest> races;
  constexpr int kPlayers = 20;
  for (int i = 0; i < kPlayers; ++i) {
    const std::string user = "racer" + std::to_string(i);
    races.push_back({"POST", Url("/live"), bearer(Secret("first")), storeBody(user, "Rk9P"), 5.0});
    races.push_back({"POST", otherLive, bearer(Secret("second")), storeBody(user, "QkFS"), 5.0});
  }
  // Answers come back in the order of the requests, whichever finished first, so an index still
  // tells which server and secret an answer belongs to.
  const std::vector<platform::HttpResponse> answers = SendAll(std::move(races));
  for (int i = 0; i < kPlayers; ++i) {
    SCOPED_TRACE(i);
    const int first = answers[2 * i].status;
    const int second = answers[2 * i + 1].status;
    // Either server may win the race, so both results are accepted; two 200s or two 403s are not.
    ASSERT_TRUE((first == 200 && second == 403) || (first == 403 && second == 200)) << first << " " << second;
    const std::string winner = first == 200 ? Secret("first") : Secret("second");
    // The server answers a record as a JSON string, so the expected text includes the quotes.
    const std::string data = first == 200 ? "\"Rk9P\"" : "\"QkFS\"";
    // Both servers answer the winner's record, and only to the winner.
    EXPECT_EQ(Send({"POST", otherLive, bearer(winner), fetchBody("racer" + std::to_string(i)), 5.0}).body, data);
    EXPECT_EQ(Send({"POST", Url("/live"), bearer(winner), fetchBody("racer" + std::to_string(i)), 5.0}).body, data);
  }
  // Scores posted through either server meet on one board.
  EXPECT_EQ(Send({"POST", "http://127.0.0.1:" + std::to_string(other.Port()) + "/leaderboard/post", bearer(Secret("ann")),
                  ScoreBody("ann", 0, 40), 5.0})
                .status,
            200);
  EXPECT_EQ(PostScore("ben", 0, 60).status, 200);
  // Ann's 40 went in through the other server and ben's 60 through this one. Rank 2 for ann, asked
  // here, shows that both were counted.
  EXPECT_EQ(Load("ann", 0)["own"]["rank"], 2);
  // Dropping the client closes its kept-alive connections, so the second server can stop without
  // waiting for them. The fixture's own reset in TearDown then finds nothing left to do.
  client.reset();
  other.Stop();
}

}  // namespace
}  // namespace glyphora_server
