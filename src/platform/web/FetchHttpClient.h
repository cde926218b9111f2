#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/HttpClient.h"

struct emscripten_fetch_t;

namespace platform {

// HTTP through the browser's fetch (emscripten's fetch API). The browser runs the transfers; their
// ends are collected as they arrive and handed to the callbacks inside Update(), on the main loop.
class FetchHttpClient final : public HttpClient {
 public:
  FetchHttpClient();
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  RequestId Send(HttpRequest request, Completion onDone) override;
  void Cancel(RequestId id) override;
  void Update() override;
  std::size_t ActiveCount() const override { return _transfers.size(); }

 private:
  struct Transfer;
  static void OnSuccess(emscripten_fetch_t* fetch);
  static void OnError(emscripten_fetch_t* fetch);
  void Finish(emscripten_fetch_t* fetch, bool transferFailed);
  static void Abort(Transfer& transfer);

  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
  std::vector<std::pair<RequestId, HttpResponse>> _ended;
  RequestId _nextId = 1;
};

}  // namespace platform
