/*
 * Turns the buffered bytes of a connection into one request, or says that more bytes are needed or
 * which status refuses it. Parse finds the end of the headers, has ParseHead fill in the request,
 * then takes the body by its Content-Length or through ParseChunked. No progress is kept between
 * calls: after NeedMore the caller passes the same bytes again with the new ones behind them.
 */
#include "server/http/RequestParser.h"

#include <algorithm>
#include <charconv>

namespace glyphora_server {
namespace {

using Result = RequestParser::Result;
using Outcome = RequestParser::Outcome;

Result Refuse(int status, const char* reason) {
  Result result;
  result.outcome = Outcome::Refused;
  result.status = status;
  result.reason = reason;
  return result;
}

bool IsTokenChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Returns a view into the same bytes, valid only as long as they are. A trailing "\r" goes as
// well.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Compares whole comma-separated items, so "closed" does not match "close". The list may be in any
// case, but `token` must be given in lower case.
bool ContainsToken(std::string_view list, std::string_view token) {
  const std::string lower = Lower(list);
  std::size_t start = 0;
  while (start <= lower.size()) {
    const std::size_t comma = lower.find(',', start);
    const std::string_view item = Trim(std::string_view(lower).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (item == token) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

// The end of the header block ("\r\n\r\n" or "\n\n") and the length of its terminator.
std::size_t HeadEnd(std::string_view input, std::size_t& terminator) {
  // The result is the index of the "\n" that ends the last header line, and the terminator is
  // counted from there. For "GET / HTTP/1.1\r\n\r\n" that is index 15 and length 3, so the body
  // starts at 18.
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] != '\n') continue;
    if (i + 1 < input.size() && input[i + 1] == '\n') {
      terminator = 2;
      return i;
    }
    if (i + 2 < input.size() && input[i + 1] == '\r' && input[i + 2] == '\n') {
      terminator = 3;
      return i;
    }
  }
  return std::string_view::npos;
}

// One line ending in "\n" (an optional "\r" before it is dropped) starting at `pos`.
bool NextLine(std::string_view input, std::size_t& pos, std::string_view& line) {
  const std::size_t end = input.find('\n', pos);
  if (end == std::string_view::npos) return false;
  line = input.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = end + 1;
  return true;
}

}  // namespace

Result RequestParser::Parse(std::string_view input, HttpRequest& request) const {
  // Blank lines before a request are allowed (RFC 9112 section 2.2).
  std::size_t skip = 0;
  while (skip < input.size() && (input[skip] == '\r' || input[skip] == '\n')) ++skip;
  std::size_t terminator = 0;
  const std::size_t headEnd = HeadEnd(input.substr(skip), terminator);
  if (headEnd == std::string_view::npos) {
    // Without this limit, headers that never end would keep asking for more bytes.
    if (input.size() - skip > _limits.maxHeaderBytes) return Refuse(431, "the headers are too large");
    return Result{};
  }
  if (headEnd > _limits.maxHeaderBytes) return Refuse(431, "the headers are too large");
  // Parsing restarts from the first byte on each call, so headers left by an earlier attempt must
  // go or they would be added twice.
  request = HttpRequest{};
  // The + 1 keeps the final "\n", without which NextLine would not see the last header line.
  Result head = ParseHead(input.substr(skip, headEnd + 1), request);
  if (head.outcome == Outcome::Refused) return head;
  const std::size_t bodyStart = skip + headEnd + terminator;

  const std::string_view transfer = request.Header("transfer-encoding");
  const std::string_view lengthText = request.Header("content-length");
  if (!transfer.empty()) {
    // Two statements of the body's length could disagree on where the next request begins.
    if (!lengthText.empty()) return Refuse(400, "both Transfer-Encoding and Content-Length");
    if (Lower(Trim(transfer)) != "chunked") return Refuse(501, "an unsupported transfer coding");
    Result chunked = ParseChunked(input, bodyStart, request);
    if (chunked.outcome == Outcome::NeedMore) chunked.expectsContinue = head.expectsContinue;
    return chunked;
  }
  std::size_t length = 0;
  if (!lengthText.empty()) {
    const auto [end, error] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
    // from_chars stops at the first character that is no digit, so "12abc" is caught by comparing
    // the end. Signs and inner spaces fail too.
    if (error != std::errc() || end != lengthText.data() + lengthText.size()) return Refuse(400, "a bad Content-Length");
    for (const auto& [name, value] : request.headers) {
      // Repeated headers pass only when their text is identical: "5" and "05" are refused.
      if (name == "content-length" && value != lengthText) return Refuse(400, "two different Content-Length headers");
    }
  }
  // Decided from the header alone, before the body has arrived.
  if (length > _limits.maxBodyBytes) return Refuse(413, "the body is too large");
  if (input.size() - bodyStart < length) {
    Result more;
    more.expectsContinue = head.expectsContinue;
    return more;
  }
  request.body.assign(input.substr(bodyStart, length));
  Result complete;
  complete.outcome = Outcome::Complete;
  // Counts the skipped blank lines too, so dropping this many bytes leaves the buffer at the next
  // pipelined request.
  complete.consumed = bodyStart + length;
  return complete;
}

Result RequestParser::ParseHead(std::string_view head, HttpRequest& request) const {
  std::size_t pos = 0;
  std::string_view line;
  NextLine(head, pos, line);
  // Cutting at the first and last space leaves any extra space inside the target, where the check
  // below refuses it: "GET /a b HTTP/1.1" gives the target "/a b".
  const std::size_t firstSpace = line.find(' ');
  const std::size_t lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return Refuse(400, "a bad request line");
  request.method.assign(line.substr(0, firstSpace));
  request.target.assign(line.substr(firstSpace + 1, lastSpace - firstSpace - 1));
  const std::string_view version = line.substr(lastSpace + 1);
  if (!IsToken(request.method)) return Refuse(400, "a bad method");
  if (request.target.empty() || request.target.front() != '/' ||
      request.target.find_first_of(" \t\r") != std::string::npos) {
    return Refuse(400, "a bad request target");
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return Refuse(505, "an unsupported HTTP version");
  request.path = request.target.substr(0, request.target.find('?'));
  // The version sets the default and the Connection header may override it; "close" is tested
  // last, so it wins over "keep-alive".
  request.keepAlive = version == "HTTP/1.1";

  while (NextLine(head, pos, line)) {
    if (line.empty()) break;
    if (line.front() == ' ' || line.front() == '\t') return Refuse(400, "a folded header line");
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return Refuse(400, "a bad header line");
    request.headers.emplace_back(Lower(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
  }
  const std::string_view connection = request.Header("connection");
  if (ContainsToken(connection, "keep-alive")) request.keepAlive = true;
  if (ContainsToken(connection, "close")) request.keepAlive = false;
  Result result;
  result.expectsContinue = Lower(request.Header("expect")) == "100-continue";
  return result;
}

Result RequestParser::ParseChunked(std::string_view input, std::size_t start, HttpRequest& request) const {
  // A sender of many tiny chunks must not make the server hold much more than the body limit.
  const std::size_t rawLimit = 2 * _limits.maxBodyBytes + _limits.maxHeaderBytes;
  std::size_t pos = start;
  std::string body;
  while (true) {
    std::string_view line;
    if (!NextLine(input, pos, line)) {
      // Measures all bytes after the headers, chunk size lines included. With the default limits
      // that is 2 * 1048576 + 16384 = 2113536 bytes.
      if (input.size() - start > rawLimit) return Refuse(413, "the chunked body is too large");
      return Result{};
    }
    // Anything after ";" is a chunk extension and is ignored: "1a;x=1" is a chunk of 26 bytes.
    const std::string_view sizeText = Trim(line.substr(0, line.find(';')));
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size, 16);
    if (sizeText.empty()) return Refuse(400, "a bad chunk size");
    if (error == std::errc::result_out_of_range) return Refuse(413, "the chunked body is too large");
    if (error != std::errc() || end != sizeText.data() + sizeText.size()) return Refuse(400, "a bad chunk size");
    // Testing the size alone first keeps a huge value from wrapping the sum round to a small one.
    if (size > _limits.maxBodyBytes || body.size() + size > _limits.maxBodyBytes) {
      return Refuse(413, "the chunked body is too large");
    }
    if (size == 0) break;
    // Waits for the data and at least one byte of its line end. If that byte is the "\r" of a
    // "\r\n", NextLine below still reports that more is needed.
    if (input.size() - pos < size + 1) {
      if (input.size() - start > rawLimit) return Refuse(413, "the chunked body is too large");
      return Result{};
    }
    body.append(input.substr(pos, size));
    pos += size;
    std::string_view rest;
    if (!NextLine(input, pos, rest)) return Result{};
    // The line end must follow the data directly; anything before it means the stated size was
    // wrong.
    if (!rest.empty()) return Refuse(400, "a chunk without its line end");
  }
  // Trailer lines up to an empty line; they are read and dropped.
  while (true) {
    std::string_view line;
    if (!NextLine(input, pos, line)) {
      if (input.size() - start > rawLimit) return Refuse(413, "the chunked body is too large");
      return Result{};
    }
    if (line.empty()) break;
  }
  // The body is handed over only once the trailers have ended, so an incomplete request never
  // shows part of it.
  request.body = std::move(body);
  Result complete;
  complete.outcome = Outcome::Complete;
  complete.consumed = pos;
  return complete;
}

}  // namespace glyphora_server
