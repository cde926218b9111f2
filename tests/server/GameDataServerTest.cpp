#include "server/GameDataServer.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "server/LiveRequest.h"

namespace glyphora_server {
namespace {

using testing_support::ServerFixture;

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
    options.appKeys = {"glyphora", "other"};
    options.maxBodyBytes = 4096;
    return options;
  }
};

TEST_F(GameDataServerTest, AStoredRecordIsFetchedBackAsAJsonStringPerKeyAndUser) {
  EXPECT_EQ(PostLive(StoreBody("alice", "QUJD")).status, 200);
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
  for (const std::string user : {"nobody", "alice' OR '1'='1", "ALICE"}) {
    SCOPED_TRACE(user);
    const platform::HttpResponse fetched = PostLive(FetchBody(user));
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
    if (c.status != 413) {
      EXPECT_EQ(response.body, "\"error\"");
    }
  }
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"QUJD\"");
}

TEST_F(GameDataServerTest, RecordsSurviveARestartAndAreNeverLogged) {
  const std::string data = "U2VjcmV0UmVjb3JkVGV4dA==";
  PostLive(StoreBody("alice", data));
  StopServer();
  StartServer();
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"" + data + "\"");
  const std::vector<std::string> lines = LogLines();
  EXPECT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_EQ(line.find(data), std::string::npos) << line;
}

TEST_F(GameDataServerTest, ServesTheSettingsFileAndTheHealthCheck) {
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
  EXPECT_EQ(Send({"GET", Url("/live"), {}, {}, 5.0}).status, 404);
}

TEST(ServerOptionsTest, ParsesTheOptionsAndRefusesBadValues) {
  ServerOptions options;
  std::string error;
  ASSERT_TRUE(ServerOptions::Parse({"--host", "0.0.0.0", "--port", "9000", "--data-dir", "/tmp/d", "--app-keys", "a,,b",
                                    "--max-body", "2048", "--base-path", "/v2/live"},
                                   options, error))
      << error;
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

  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--port", "70000"}, {"--port", "x"}, {"--port"}, {"--app-keys", ","}, {"--max-body", "1"},
           {"--base-path", "live"}, {"--verbose"}}) {
    ServerOptions o;
    EXPECT_FALSE(ServerOptions::Parse(bad, o, error)) << bad[0];
  }
}

}  // namespace
}  // namespace glyphora_server
