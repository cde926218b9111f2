/*
 * Feeds request text to RequestParser and checks the outcome, the refusal status, the number of
 * bytes consumed and the fields of the filled request. The first test runs a table of inputs under
 * small limits, so that short strings can exceed them. The second uses the default limits and
 * looks at what a server needs between requests: where the next one starts, whether the connection
 * stays open and whether the client waits for a go-ahead.
 */
#include "server/http/RequestParser.h"

#include <gtest/gtest.h>

namespace glyphora_server {
namespace {

using Outcome = RequestParser::Outcome;

TEST(RequestParserTest, ReadsWholeRequestsAndRefusesMalformedOnes) {
  struct Case {
    const char* name;
    std::string input;
    Outcome outcome;
    int status;         // when refused
    std::string body;   // when complete
  };
  // It stops before the blank line that ends the headers, so each row can add its own headers and
  // decide whether they end.
  const std::string head = "POST /live?dnl=7 HTTP/1.1\r\nHost: x\r\n";
  const Case cases[] = {
      {"a body by length", head + "Content-Length: 4\r\n\r\nQUJD", Outcome::Complete, 0, "QUJD"},
      {"a body still coming", head + "Content-Length: 8\r\n\r\nQUJD", Outcome::NeedMore, 0, ""},
      {"headers still coming", head + "Content-Le", Outcome::NeedMore, 0, ""},
      {"bare line ends", "GET /health HTTP/1.1\nHost: x\n\n", Outcome::Complete, 0, ""},
      {"a chunked body with an extension and a trailer", head + "Transfer-Encoding: chunked\r\n\r\n2;x=y\r\nQU\r\n2\r\nJD\r\n0\r\nT: 1\r\n\r\n",
       Outcome::Complete, 0, "QUJD"},
      {"a chunked body still coming", head + "Transfer-Encoding: chunked\r\n\r\n4\r\nQU", Outcome::NeedMore, 0, ""},
      {"a chunk without its line end", head + "Transfer-Encoding: chunked\r\n\r\n2\r\nQUJD\r\n0\r\n\r\n", Outcome::Refused, 400, ""},
      {"a bad chunk size", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", Outcome::Refused, 400, ""},
      {"a body over the limit", head + "Content-Length: 65\r\n\r\n", Outcome::Refused, 413, ""},
      {"a chunked body over the limit", head + "Transfer-Encoding: chunked\r\n\r\n41\r\n", Outcome::Refused, 413, ""},
      {"another transfer coding", head + "Transfer-Encoding: gzip\r\n\r\n", Outcome::Refused, 501, ""},
      {"two different lengths", head + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", Outcome::Refused, 400, ""},
      {"a negative length", head + "Content-Length: -1\r\n\r\n", Outcome::Refused, 400, ""},
      {"a folded header", head + "X: a\r\n b\r\n\r\n", Outcome::Refused, 400, ""},
      {"a header without a colon", head + "Nonsense\r\n\r\n", Outcome::Refused, 400, ""},
      {"a target that is not a path", "GET http://x/ HTTP/1.1\r\n\r\n", Outcome::Refused, 400, ""},
      {"an unknown version", "GET / HTTP/2.0\r\n\r\n", Outcome::Refused, 505, ""},
      {"no version", "GET /\r\n\r\n", Outcome::Refused, 400, ""},
      {"headers over the limit", "GET / HTTP/1.1\r\nX: " + std::string(300, 'a'), Outcome::Refused, 431, ""},
  };
  // The small limits put the table's rows just past the edge: a length of 65 and a chunk size of
  // 41, which is hexadecimal for 65, both exceed the 64 bytes allowed for a body. Both are refused
  // on the announced size, before any body byte has arrived. The header row is refused although
  // its headers never end.
  const RequestParser parser(RequestParser::Limits{256, 64});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request;
    const RequestParser::Result result = parser.Parse(c.input, request);
    EXPECT_EQ(result.outcome, c.outcome) << result.reason;
    // The status has a meaning only for a refusal; other rows leave it at 0.
    if (c.outcome == Outcome::Refused) EXPECT_EQ(result.status, c.status) << result.reason;
    if (c.outcome == Outcome::Complete) {
      EXPECT_EQ(request.body, c.body);
      // The whole input must be used up, including the trailer and last blank line of a chunked
      // body, or the leftovers would be read as the next request.
      EXPECT_EQ(result.consumed, c.input.size());
    }
  }
}

TEST(RequestParserTest, TakesOneRequestOfSeveralAndKnowsWhetherToKeepTheConnection) {
  const RequestParser parser(RequestParser::Limits{});
  const std::string first = "GET /health?x=1 HTTP/1.1\r\nConnection: Keep-Alive, close\r\n\r\n";
  const std::string second = "GET /health HTTP/1.0\r\n\r\n";
  HttpRequest request;
  // Both requests arrive in one piece, but only the first may be taken. Its length is where the
  // caller starts the next parse.
  const RequestParser::Result result = parser.Parse(first + second, request);
  ASSERT_EQ(result.outcome, Outcome::Complete);
  EXPECT_EQ(result.consumed, first.size());
  EXPECT_EQ(request.path, "/health");
  // The path drops the query while the target keeps it. The lookup below finds the header in spite
  // of the different case.
  EXPECT_EQ(request.target, "/health?x=1");
  EXPECT_EQ(request.Header("connection"), "Keep-Alive, close");
  EXPECT_FALSE(request.keepAlive);  // close wins over keep-alive
  // HTTP/1.0 closes the connection by default, and this request does not ask for anything else.
  ASSERT_EQ(parser.Parse(second, request).outcome, Outcome::Complete);
  EXPECT_FALSE(request.keepAlive);
  // The headers are complete but the five body bytes are missing. A client that sends this Expect
  // header may hold its body back until it is told to continue, so the result must report that
  // while still asking for more.
  const RequestParser::Result waiting =
      parser.Parse("POST /live HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n", request);
  EXPECT_EQ(waiting.outcome, Outcome::NeedMore);
  EXPECT_TRUE(waiting.expectsContinue);
}

}  // namespace
}  // namespace glyphora_server
