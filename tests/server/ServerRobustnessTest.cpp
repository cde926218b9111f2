// The server against clients that are slow, many, large or fast, over real loopback sockets.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "RawConnection.h"
#include "ServerFixture.h"

namespace glyphora_server {
namespace {

using testing_support::RawConnection;
using testing_support::ServerFixture;

// Content-Length is written for a POST even when its body is empty, so the server can tell where
// the request ends; a GET without a body goes out without it. The text in extra lands inside the
// head as it is, so each header line in it has to bring its own CRLF.
std::string Request(const std::string& method, const std::string& path, const std::string& body = {},
                    const std::string& extra = {}) {
  std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra;
  if (!body.empty() || method == "POST") text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return text + "\r\n" + body;
}

// Ends in CRLF, so it fits both as the extra of Request and in the middle of a head written by
// hand.
std::string Authorized() { return std::string("Authorization: Bearer ") + testing_support::kPlayerSecret + "\r\n"; }

// Order 1 reads a user's data back, while order 0 in StoreBody writes it. Both go to /live.
std::string FetchBody(const std::string& user) {
  return nlohmann::ordered_json{{"appkey", "glyphora"}, {"username", user}, {"order", 1}}.dump();
}
std::string StoreBody(const std::string& user, const std::string& data) {
  return nlohmann::ordered_json{{"appkey", "glyphora"}, {"username", user}, {"order", 0}, {"data", data}}.dump();
}

// Runs the fixture's server with limits small enough to reach within a test. The three fields are
// read when Options is called, so a test that changes them does so between StopServer and
// StartServer.
class ServerRobustnessTest : public ServerFixture {
 protected:
  ServerOptions Options() const override {
    ServerOptions options = ServerFixture::Options();
    // Nine chunks of 512 bytes make 4608 and pass this limit, while eight would make exactly 4096.
    options.maxBodyBytes = 4096;
    options.maxConnections = 16;
    options.requestSeconds = 1;
    options.idleSeconds = 1;
    // Fewer threads than the twelve slow clients, so a server that tied up a thread per connection
    // would have none left for /health.
    options.threads = 2;
    options.addressRate = addressRate;
    options.userRate = userRate;
    options.webRoot = webRoot;
    return options;
  }
  double addressRate = 0;
  double userRate = 0;
  std::filesystem::path webRoot;
};

TEST_F(ServerRobustnessTest, SlowClientsDoNotHoldUpOthersAndHear408) {
  // Twelve clients that send a request's head a few bytes at a time and never finish it.
  std::vector<std::unique_ptr<RawConnection>> slow;
  // Twelve stays under the cap of sixteen connections, which leaves room for the /health request
  // below.
  for (int i = 0; i < 12; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server->Port()));
    ASSERT_TRUE(slow.back()->Send("POST /live HTTP/1.1\r\nHost: x\r\n"));
  }
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Send({"GET", Url("/health"), {}, {}, 5.0}).status, 200);
  // Half a second is shorter than the one-second request limit, so an answer that had to wait for
  // a slow client's full limit would come too late.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
  // One more header line still leaves the head without its closing blank line, so the request
  // stays unfinished until the limit runs out.
  for (auto& connection : slow) connection->Send("X-Slow: 1\r\n");
  for (auto& connection : slow) {
    bool closed = false;
    // Three seconds outlast the one-second request limit, so both the 408 and the close have time
    // to arrive.
    const std::string answer = connection->Read(3.0, &closed);
    EXPECT_EQ(answer.rfind("HTTP/1.1 408 ", 0), 0u) << answer;
    EXPECT_TRUE(closed);
  }
}

TEST_F(ServerRobustnessTest, PastTheConnectionCapNewClientsHear503AtOnceAndLaterGetIn) {
  std::vector<std::unique_ptr<RawConnection>> idle;
  // Sixteen connections fill maxConnections exactly. The loop has to finish within the one-second
  // idle limit, because a connection closed for idling would free a place and the next client
  // would not be refused.
  for (int i = 0; i < 16; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server->Port()));
    // Each connection is served once, so it surely counts before the next one comes.
    ASSERT_TRUE(idle.back()->Send(Request("GET", "/health")));
    ASSERT_EQ(RawConnection::Answers(idle.back()->ReadAnswers(1, 2.0)), 1u);
  }
  RawConnection extra(server->Port());
  bool closed = false;
  // Nothing is sent on this connection: the 503 comes without the server having read a request.
  const std::string answer = extra.Read(2.0, &closed);
  EXPECT_EQ(answer.rfind("HTTP/1.1 503 ", 0), 0u) << answer;
  EXPECT_TRUE(closed);
  idle.clear();
  // The server notices the closed connections on its next read.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Send({"GET", Url("/health"), {}, {}, 5.0}).status, 200);
}

TEST_F(ServerRobustnessTest, IdleKeptAliveConnectionsAreClosed) {
  RawConnection connection(server->Port());
  ASSERT_TRUE(connection.Send(Request("GET", "/health")));
  EXPECT_EQ(RawConnection::Answers(connection.ReadAnswers(1, 2.0)), 1u);
  bool closed = false;
  // The request did not ask for a close, so the connection ends through the idle limit of one
  // second, well inside the three seconds waited here.
  connection.Read(3.0, &closed);
  EXPECT_TRUE(closed);
}

TEST_F(ServerRobustnessTest, LargeBodiesAreRefusedWithoutBeingReadWhateverTheirForm) {
  struct Case {
    const char* name;
    std::string head;
    std::string body;
    int status;
  };
  // Ends with the blank line that closes the head, so a case's body starts directly with its first
  // chunk.
  const std::string chunkHead = "POST /live HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n" + Authorized() + "\r\n";
  const std::string small = StoreBody("alice", "QUJD");
  // Frames bytes as one HTTP chunk: the size in hexadecimal, CRLF, the bytes, CRLF. For 512 bytes
  // the size line is "200", for 10 bytes it is "a".
  auto chunk = [](const std::string& bytes) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", bytes.size());
    return std::string(size) + "\r\n" + bytes + "\r\n";
  };
  // The first case sends a head and no body, yet expects 413, so the declared length alone has to
  // decide. The hexadecimal 20000000 in the second is the same 536870912 bytes, of which just 8192
  // are sent; a server waiting for the rest would miss the read time. The chunk size made of f
  // digits has more of them than a 64-bit number can hold. Giving both a length and chunks leaves
  // the end of the body ambiguous and expects 400.
  const Case cases[] = {
      {"a declared length over the limit", "POST /live HTTP/1.1\r\nHost: x\r\nContent-Length: 536870912\r\n\r\n", "", 413},
      {"one chunk over the limit", chunkHead, "20000000\r\n" + std::string(8192, 'A'), 413},
      {"small chunks adding up over the limit", chunkHead, [&] {
         // Each chunk is far below the limit and no final zero chunk follows, so the refusal has
         // to come from the running sum, 4608 against 4096.
         std::string many;
         for (int i = 0; i < 9; ++i) many += chunk(std::string(512, 'A'));
         return many;
       }(), 413},
      {"a chunk size past any number", chunkHead, "fffffffffffffffffffffff\r\n", 413},
      {"a small chunked store", chunkHead, chunk(small.substr(0, 10)) + chunk(small.substr(10)) + "0\r\n\r\n", 200},
      {"both length and chunks", "POST /live HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
       "0\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(server->Port());
    // The result is not checked, as a server that refuses early may close before all the bytes are
    // written. The answer is what counts.
    connection.Send(c.head + c.body);
    const std::string answer = connection.ReadAnswers(1, 3.0);
    EXPECT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u) << answer.substr(0, 200);
  }
  // Of the cases above just the small chunked store succeeds, so this shows that its two pieces
  // were joined back into one body.
  EXPECT_EQ(PostLive(FetchBody("alice")).body, "\"QUJD\"");
}

TEST_F(ServerRobustnessTest, PipelinedRequestsAreAllAnsweredInOrder) {
  RawConnection connection(server->Port());
  // Five requests leave in one write. The fetch for alice can return QUJD only if the store ahead
  // of it has been carried out first.
  const std::string requests = Request("POST", "/live", StoreBody("alice", "QUJD"), Authorized()) +
                               Request("GET", "/health") + Request("POST", "/live", FetchBody("alice"), Authorized()) +
                               Request("POST", "/live", FetchBody("nobody"), Authorized()) + Request("GET", "/missing");
  ASSERT_TRUE(connection.Send(requests));
  const std::string answers = connection.ReadAnswers(5, 3.0);
  ASSERT_EQ(RawConnection::Answers(answers), 5u) << answers;
  std::vector<std::string> bodies;
  std::size_t pos = 0;
  // Cuts the answers apart by their own lengths: the status is the three characters after the
  // first space, the body starts four bytes after the head's end, and pos then moves to the next
  // status line. The 16 is the length of "Content-Length: ". A wrong length would shift all that
  // follows.
  for (int i = 0; i < 5; ++i) {
    const std::size_t head = answers.find("\r\n\r\n", pos);
    const std::size_t length = answers.find("Content-Length: ", pos);
    const std::size_t size = std::stoul(answers.substr(length + 16));
    bodies.push_back(answers.substr(answers.find(' ', pos) + 1, 3) + " " + answers.substr(head + 4, size));
    pos = head + 4 + size;
  }
  // A fetch for an unknown user is still a 200, with "error" as its body.
  EXPECT_EQ(bodies, (std::vector<std::string>{"200 \"ok\"", "200 {\"status\":\"ok\"}", "200 \"QUJD\"", "200 \"error\"",
                                              "404 not found"}));
}

// A HEAD hears the very head its GET hears (status, type, length, encoding) and no body, so the
// answer after it on the same connection still starts where it should.
TEST_F(ServerRobustnessTest, AHeadHearsTheHeadOfItsGetAndNoBody) {
  // The fixture's server is already running without a web root, so it is stopped first and started
  // again once the files exist.
  StopServer();
  webRoot = folder.Path() / "site";
  std::filesystem::create_directories(webRoot);
  std::ofstream(webRoot / "index.html", std::ios::binary) << "<html>page</html>";
  // The copy is 9 bytes and the page 17, so a HEAD that described the other file than its GET
  // would show a different length.
  std::ofstream(webRoot / "index.html.gz", std::ios::binary) << "gzip-page";
  StartServer();
  const struct {
    std::string path;
    int status;
  } cases[] = {{"/health", 200}, {"/", 200}, {"/index.html?v=2", 200}, {"/live", 405}, {"/missing", 404}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    RawConnection connection(server->Port());
    const std::string gzip = "Accept-Encoding: gzip\r\n";
    // All three go out together. The last asks for a close, so Read gets the complete exchange,
    // and it reveals whether stray bytes follow the HEAD's answer.
    ASSERT_TRUE(connection.Send(Request("GET", c.path, {}, gzip) + Request("HEAD", c.path, {}, gzip) +
                                Request("GET", "/health", {}, "Connection: close\r\n")));
    const std::string answers = connection.Read(3.0);
    const std::size_t getHeadEnd = answers.find("\r\n\r\n");
    ASSERT_NE(getHeadEnd, std::string::npos) << answers;
    const std::string getHead = answers.substr(0, getHeadEnd + 4);
    const std::size_t length = std::stoul(getHead.substr(getHead.find("Content-Length: ") + 16));
    EXPECT_EQ(getHead.rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u) << getHead;
    // Skips the GET's body. What follows must be the same head byte for byte, and directly after
    // it the /health answer; a body sent for the HEAD would stand in between.
    const std::string afterGet = answers.substr(getHead.size() + length);
    EXPECT_EQ(afterGet.substr(0, getHead.size()), getHead);
    EXPECT_EQ(afterGet.substr(getHead.size()),
              "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 15\r\n"
              "Cache-Control: no-store\r\nConnection: close\r\n\r\n{\"status\":\"ok\"}");
  }
}

TEST_F(ServerRobustnessTest, AnAddressOrAUserThatSendsTooFastHears429) {
  struct Case {
    const char* name;
    double addressRate;
    double userRate;
    std::string path;
    bool sameUser;
  };
  // A rate of 0 switches that limit off, so each case tests one limit alone. In the last, thirty
  // users send one request each and none may be refused.
  const Case cases[] = {
      {"per address", 5, 0, "/health", true},
      {"per user", 0, 5, "/live", true},
      {"per user, every request another user", 0, 5, "/live", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopServer();
    addressRate = c.addressRate;
    userRate = c.userRate;
    StartServer();
    int limited = 0;
    for (int i = 0; i < 30; ++i) {
      const std::string user = c.sameUser ? "alice" : "user" + std::to_string(i);
      const platform::HttpResponse response =
          c.path == "/health" ? Send({"GET", Url("/health"), {}, {}, 5.0}) : PostLive(FetchBody(user));
      if (response.status == 429) ++limited;
    }
    // A burst of ten goes through at once; the rest of the thirty quick requests mostly do not.
    EXPECT_GE(limited, c.sameUser ? 10 : 0);
    // With ten of thirty let through at once, at most twenty can be refused. The lower bound of
    // ten leaves room for ten more let through while the loop runs, which at five per second is
    // two seconds.
    EXPECT_LE(limited, c.sameUser ? 20 : 0);
  }
}

}  // namespace
}  // namespace glyphora_server
