/*
 * Exercises the HTTP client against a real server that runs on its own thread in the same process.
 * Sending only queues a request; the tests then call Update in a loop until the callback has
 * delivered a response or a deadline passes. Covered are normal replies, error statuses, transfers
 * that fail without a reply, cancelling, and sending again from inside a callback.
 */
#include "platform/http/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

using namespace std::chrono_literals;

// Polls the client the way the frame loop does until `done` holds or a few seconds pass.
template <class Predicate>
bool PumpUntil(HttpClient& client, Predicate done) {
  // The limit turns a callback that never comes into a failed expectation instead of a hanging
  // test. The condition is tested before the first Update, so one that already holds returns at
  // once.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Update();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A loopback port that was free a moment ago; nothing listens on it.
int FreeLoopbackPort() {
  // The address is zeroed, so the port passed to bind is 0 and the system picks a free one.
  // getsockname then writes the chosen port back, in network byte order.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A real HTTP server on a free loopback port, serving a few test routes.
class LoopbackServer {
 public:
  LoopbackServer() {
    _server.Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("hello " + request.get_header_value("X-Name"), "text/plain");
    });
    _server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "application/octet-stream");
    });
    _server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      // Longer than the 0.2 s limit of the request that is meant to time out.
      std::this_thread::sleep_for(1s);
      response.set_content("late", "text/plain");
    });
    _server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      // Four times the 16 KiB the fixture's client is created with.
      response.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    // Binding happens before the thread starts, so the port is known as soon as the constructor
    // returns and Url can be used.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
  }
  ~LoopbackServer() {
    // Stopping makes the listening call return, and only then can the join finish. Destroying a
    // thread that is still joinable would end the program.
    _server.stop();
    _thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

 private:
  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
};

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // Sends and waits for the outcome.
  std::optional<HttpResponse> Run(HttpRequest request) {
    std::optional<HttpResponse> outcome;
    client.Send(std::move(request), [&](const HttpResponse& response) { outcome = response; });
    // Callbacks must wait for Update, so that a caller can finish its own bookkeeping after Send.
    // If the wait below times out, the result is empty, which is why the tests assert that it has
    // a value before reading it.
    EXPECT_FALSE(outcome.has_value()) << "the callback ran inside Send";
    EXPECT_TRUE(PumpUntil(client, [&] { return outcome.has_value(); }));
    return outcome;
  }

  // The server is declared first and so destroyed last, after the client and its transfers are
  // gone.
  LoopbackServer server;
  CurlHttpClient client{16 * 1024};
};

TEST_F(CurlHttpClientTest, GetSendsHeadersAndReturnsStatusAndBody) {
  // The fields are method, address, headers, body and time limit in seconds.
  const auto response = Run({"GET", server.Url("/hello"), {{"X-Name", "glyphora"}}, {}, 5.0});
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->error, "");
  EXPECT_EQ(response->body, "hello glyphora");
  EXPECT_TRUE(response->Succeeded());
  EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(CurlHttpClientTest, PostCarriesRawBytesAndHeadersBothWays) {
  std::string body = "{\"appkey\":\"glyphora\"}";
  // A zero byte in the middle would cut the body short wherever it was handled as a C string.
  body.push_back('\0');
  body += std::string(3000, 'b');  // beyond the size at which curl would wait for "100 Continue"
  const auto response = Run({"POST", server.Url("/echo"), {{"Content-Type", "text/json"}}, body, 5.0});
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->status, 200);
  // The route answers with the content type it received, a bar and the body, so one comparison
  // covers both directions.
  EXPECT_EQ(response->body, "text/json|" + body);
}

TEST_F(CurlHttpClientTest, AnErrorStatusIsAReplyThatDidNotSucceed) {
  const auto response = Run({"GET", server.Url("/missing"), {}, {}, 5.0});
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->status, 404);
  // The error text is kept for transfers that got no usable reply. Here the server did answer, so
  // the failure text comes from the status.
  EXPECT_EQ(response->error, "");
  EXPECT_FALSE(response->Succeeded());
  EXPECT_EQ(response->FailureText(), "HTTP 404");
}

TEST_F(CurlHttpClientTest, TransfersThatFailReportAnErrorText) {
  // A port that was just free: nothing listens there.
  const int closedPort = FreeLoopbackPort();
  struct Case {
    const char* name;
    HttpRequest request;
  };
  // The 0.2 s limit runs out while the slow route sleeps for 1 s, and the big reply is 64 KiB
  // against a limit of 16 KiB. A file address and an unsupported method must fail the same way,
  // through the callback.
  const Case cases[] = {
      {"time limit", {"GET", server.Url("/slow"), {}, {}, 0.2}},
      {"connection refused", {"GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", {}, {}, 5.0}},
      {"reply too large", {"GET", server.Url("/big"), {}, {}, 5.0}},
      {"not http", {"GET", "file:///etc/passwd", {}, {}, 5.0}},
      {"unsupported method", {"DELETE", server.Url("/hello"), {}, {}, 5.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto response = Run(c.request);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->status, 0);
    EXPECT_NE(response->error, "");
    // No partial data is handed over, not even from the oversized reply.
    EXPECT_EQ(response->body, "");
    EXPECT_FALSE(response->Succeeded());
  }
}

TEST_F(CurlHttpClientTest, ACancelledTransferNeverCallsBack) {
  bool called = false;
  const auto id = client.Get(server.Url("/hello"), {}, 5.0, [&](const HttpResponse&) { called = true; });
  bool laterDone = false;
  // The second request shows when enough time has passed: once it is done, the first would have
  // had its chance to call back.
  client.Get(server.Url("/hello"), {}, 5.0, [&](const HttpResponse&) { laterDone = true; });
  client.Cancel(id);
  // Cancelling drops the transfer from the count at once, without waiting for an Update.
  EXPECT_EQ(client.ActiveCount(), 1u);
  EXPECT_TRUE(PumpUntil(client, [&] { return laterDone; }));
  EXPECT_FALSE(called);
}

TEST_F(CurlHttpClientTest, ACallbackMaySendTheNextRequest) {
  std::string second;
  client.Get(server.Url("/hello"), {{"X-Name", "one"}}, 5.0, [&](const HttpResponse&) {
    // This Send happens while the client is inside Update delivering the first reply, so its list
    // of transfers must stand being extended at that moment.
    client.Get(server.Url("/hello"), {{"X-Name", "two"}}, 5.0, [&](const HttpResponse& response) { second = response.body; });
  });
  EXPECT_TRUE(PumpUntil(client, [&] { return !second.empty(); }));
  EXPECT_EQ(second, "hello two");
}

}  // namespace
}  // namespace platform
