#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphora_server {

// One parsed HTTP/1.x request. Header names are kept in lower case.
struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // the target without its query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool keepAlive = true;
  std::string peer;  // the client's address

  // The value of the first header called `name` (lower case); empty when there is none.
  std::string_view Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
      if (key == name) return value;
    }
    return {};
  }
};

// What a handler answers; the server adds the status line, the length and the connection headers.
struct HttpAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace glyphora_server
