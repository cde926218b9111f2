#pragma once
#include <cstddef>
#include <string_view>

#include "server/http/HttpRequest.h"

namespace glyphora_server {

// Reads one HTTP/1.0 or 1.1 request from the start of a connection's buffered bytes: request
// line, headers, and a body given by Content-Length or in chunks. Both body forms are held to
// the same limit, and a chunked body is refused as soon as it grows past it.
class RequestParser {
 public:
  enum class Outcome { NeedMore, Complete, Refused };

  struct Limits {
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 1024 * 1024;
  };

  struct Result {
    Outcome outcome = Outcome::NeedMore;
    std::size_t consumed = 0;  // bytes of the request when Complete
    int status = 0;            // the answer's status when Refused
    const char* reason = "";   // why, when Refused
    bool expectsContinue = false;  // NeedMore after the headers of an "Expect: 100-continue" request
  };

  explicit RequestParser(Limits limits) : _limits(limits) {}

  // Parses `input`; fills `request` when the outcome is Complete.
  Result Parse(std::string_view input, HttpRequest& request) const;

 private:
  Result ParseHead(std::string_view head, HttpRequest& request) const;
  Result ParseChunked(std::string_view input, std::size_t start, HttpRequest& request) const;

  Limits _limits;
};

}  // namespace glyphora_server
