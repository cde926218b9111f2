#pragma once
#include <cstddef>
#include <map>
#include <memory>

#include "platform/HttpClient.h"

namespace platform {

// HttpClient on libcurl's multi interface: every transfer runs without blocking and moves on in
// Update(). Only http and https are allowed; https verifies the peer and the host name against
// the system's certificate store. Redirects are not followed. A reply larger than
// `maxReplyBytes` ends the transfer with an error.
class CurlHttpClient final : public HttpClient {
 public:
  static constexpr std::size_t kDefaultMaxReplyBytes = 8u * 1024u * 1024u;

  explicit CurlHttpClient(std::size_t maxReplyBytes = kDefaultMaxReplyBytes);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId Send(HttpRequest request, Completion onDone) override;
  void Cancel(RequestId id) override;
  void Update() override;
  std::size_t ActiveCount() const override { return _transfers.size() + _failedEarly.size(); }

 private:
  struct Transfer;

  // Ends a transfer whose handle could not be set up: its callback runs in the next Update().
  RequestId FailLater(Completion onDone, std::string error);
  void Release(Transfer& transfer);

  void* _multi = nullptr;  // CURLM*, kept opaque so curl's header stays inside this folder
  std::size_t _maxReplyBytes;
  RequestId _nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
  std::map<RequestId, std::pair<Completion, HttpResponse>> _failedEarly;
};

}  // namespace platform
