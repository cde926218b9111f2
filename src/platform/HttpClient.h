#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One HTTP request: method "GET" or "POST", the full address, extra header lines, the raw body
// (POST only) and a time limit for the whole transfer.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double timeLimitSeconds = 30.0;
};

// The outcome of a transfer. `error` is empty when a reply arrived (whatever its status); then
// `status` is the HTTP status code and `body` the reply text. A transfer that failed (no
// connection, time limit, TLS, reply too large) has a non-empty `error` and status 0.
struct HttpResponse {
  int status = 0;
  std::string error;
  std::string body;
  // The reply's header lines, names in lower case, in the order they came (where the client
  // reads them). Its initialiser lets a reply be written {status, error, body} without them.
  std::vector<std::pair<std::string, std::string>> headers{};

  // The value of the reply header `name` (given in lower case); empty when there is none.
  std::string Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
      if (key == name) return value;
    }
    return {};
  }

  // A reply arrived and its status is 2xx.
  bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
  // Why the request did not succeed: the transfer error, or "HTTP <status>"; empty on success.
  std::string FailureText() const {
    if (!error.empty()) return error;
    return Succeeded() ? std::string() : "HTTP " + std::to_string(status);
  }
};

// Asynchronous HTTP. Requests start at once and advance only when the main loop calls Update()
// (once per frame); completion callbacks run inside Update() on the caller's thread, never
// inside Send().
class HttpClient {
 public:
  using RequestId = std::uint64_t;
  using Completion = std::function<void(const HttpResponse&)>;

  virtual ~HttpClient() = default;

  // Starts a request; the id stays valid until its callback has run or it is cancelled. Never 0.
  virtual RequestId Send(HttpRequest request, Completion onDone) = 0;
  // Drops a transfer that is still running; its callback is never called. Unknown ids are ignored.
  virtual void Cancel(RequestId id) = 0;
  // Advances every transfer and runs the callbacks of those that ended.
  virtual void Update() = 0;
  // Transfers started and not yet ended or cancelled.
  virtual std::size_t ActiveCount() const = 0;

  RequestId Get(std::string url, std::vector<std::pair<std::string, std::string>> headers, double timeLimitSeconds,
                Completion onDone) {
    return Send(HttpRequest{"GET", std::move(url), std::move(headers), {}, timeLimitSeconds}, std::move(onDone));
  }
  RequestId Post(std::string url, std::vector<std::pair<std::string, std::string>> headers, std::string body,
                 double timeLimitSeconds, Completion onDone) {
    return Send(HttpRequest{"POST", std::move(url), std::move(headers), std::move(body), timeLimitSeconds},
                std::move(onDone));
  }
};

}  // namespace platform
