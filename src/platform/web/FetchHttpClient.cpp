#include "platform/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Log.h"

namespace platform {
namespace {

// The reply's header lines as the browser gives them ("name: value" lines ended by CRLF): each
// name in lower case and each value without the spaces around it, in the order they came. The
// browser shows only what the page may read: every header of a same-origin reply.
std::vector<std::pair<std::string, std::string>> ReplyHeaders(emscripten_fetch_t* fetch) {
  std::vector<std::pair<std::string, std::string>> headers;
  const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return headers;
  std::string text(length + 1, '\0');
  text.resize(std::min(text.size() - 1, emscripten_fetch_get_response_headers(fetch, text.data(), text.size())));
  const auto trimmed = [](std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' || value.back() == '\0')) {
      value.remove_suffix(1);
    }
    return value;
  };
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    std::string name(trimmed(line.substr(0, colon)));
    for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    headers.emplace_back(std::move(name), std::string(trimmed(line.substr(colon + 1))));
  }
  return headers;
}

}  // namespace

// A running transfer: the request's texts must outlive the fetch, which keeps pointers to them.
struct FetchHttpClient::Transfer {
  FetchHttpClient* client = nullptr;
  RequestId id = 0;
  HttpRequest request;
  Completion onDone;
  std::vector<const char*> headerPointers;
  emscripten_fetch_t* fetch = nullptr;
};

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
  for (auto& [id, transfer] : _transfers) Abort(*transfer);
}

void FetchHttpClient::Abort(Transfer& transfer) {
  if (transfer.fetch == nullptr) return;
  // Closing a running fetch calls its error callback at once: without user data it is ignored.
  transfer.fetch->userData = nullptr;
  emscripten_fetch_close(transfer.fetch);
  transfer.fetch = nullptr;
}

HttpClient::RequestId FetchHttpClient::Send(HttpRequest request, Completion onDone) {
  const RequestId id = _nextId++;
  auto transfer = std::make_unique<Transfer>();
  transfer->client = this;
  transfer->id = id;
  transfer->request = std::move(request);
  transfer->onDone = std::move(onDone);
  for (const auto& [name, value] : transfer->request.headers) {
    transfer->headerPointers.push_back(name.c_str());
    transfer->headerPointers.push_back(value.c_str());
  }
  transfer->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  const std::string& method = transfer->request.method;
  std::strncpy(attr.requestMethod, method.c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = &FetchHttpClient::OnSuccess;
  attr.onerror = &FetchHttpClient::OnError;
  attr.userData = transfer.get();
  attr.requestHeaders = transfer->headerPointers.data();
  attr.timeoutMSecs = static_cast<unsigned long>(transfer->request.timeLimitSeconds * 1000.0);
  if (method == "POST") {
    attr.requestData = transfer->request.body.data();
    attr.requestDataSize = transfer->request.body.size();
  }
  Transfer* const started = transfer.get();
  _transfers.emplace(id, std::move(transfer));
  // The callbacks may run only on a later turn of the browser's event loop, never inside this call.
  started->fetch = emscripten_fetch(&attr, started->request.url.c_str());
  return id;
}

void FetchHttpClient::OnSuccess(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  if (transfer != nullptr) transfer->client->Finish(fetch, false);
}

void FetchHttpClient::OnError(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  if (transfer == nullptr) return;
  // A reply with an error status arrives here too; only status 0 means no reply came.
  transfer->client->Finish(fetch, fetch->status == 0);
}

void FetchHttpClient::Finish(emscripten_fetch_t* fetch, bool transferFailed) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  HttpResponse response;
  if (transferFailed) {
    response.error = "the request to " + transfer->request.url + " failed (no reply or time limit)";
  } else {
    response.status = fetch->status;
    if (fetch->data != nullptr) response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    response.headers = ReplyHeaders(fetch);
  }
  _ended.emplace_back(transfer->id, std::move(response));
  transfer->fetch = nullptr;
  emscripten_fetch_close(fetch);
}

void FetchHttpClient::Cancel(RequestId id) {
  const auto found = _transfers.find(id);
  if (found == _transfers.end()) return;
  Abort(*found->second);
  _transfers.erase(found);
  std::erase_if(_ended, [id](const auto& ended) { return ended.first == id; });
}

void FetchHttpClient::Update() {
  std::vector<std::pair<RequestId, HttpResponse>> ended;
  ended.swap(_ended);
  for (auto& [id, response] : ended) {
    const auto found = _transfers.find(id);
    if (found == _transfers.end()) continue;
    const Completion onDone = std::move(found->second->onDone);
    _transfers.erase(found);
    if (!response.error.empty()) LogWarning("http: " + response.error);
    if (onDone) onDone(response);
  }
}

}  // namespace platform
