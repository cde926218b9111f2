/*
 * Runs HTTP requests on libcurl's multi interface, driven entirely by the caller's calls to
 * Update. Send sets up a transfer and registers it; Update advances the transfers, collects the
 * finished ones and then calls their completions. A request that cannot start is parked in
 * `_failedEarly`, so its completion also runs from Update and not inside Send. Both tables draw
 * ids from one counter, which lets Cancel take either kind. Release frees a transfer's curl
 * handles wherever one ends.
 */
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

void GlobalInitOnce() {
  // libcurl's global setup must come before other use; call_once keeps it to a single run however
  // many clients are made.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

long TimeLimitMilliseconds(double seconds) {
  // Written as a negation so that NaN is caught too. Zero would mean "no limit" to curl, so the
  // shortest limit is 1 ms.
  if (!(seconds > 0.0)) return 1;
  const double ms = seconds * 1000.0;
  // Fractions round up, so 0.0015 s gives 2 ms and a tiny limit cannot fall to 0. The cap of one
  // day is applied before the cast, so a huge value cannot overflow the long.
  return ms > 86400000.0 ? 86400000L : static_cast<long>(ms) + (ms > static_cast<long>(ms) ? 1 : 0);
}

// One header line of a reply into `headers` (name in lower case, value without the spaces
// around it). A status line starts the headers of a new reply (after an interim one).
void AddHeaderLine(std::string_view line, std::vector<std::pair<std::string, std::string>>& headers) {
  if (line.starts_with("HTTP/")) {
    headers.clear();
    return;
  }
  const std::size_t colon = line.find(':');
  // Drops the blank line that ends the headers, along with anything that has no name.
  // "Content-Type: text/html" is kept as "content-type" and "text/html".
  if (colon == std::string_view::npos || colon == 0) return;
  std::string name(line.substr(0, colon));
  for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ' || value.back() == '\t')) {
    value.remove_suffix(1);
  }
  headers.emplace_back(std::move(name), std::string(value));
}

}  // namespace

// What one request needs while curl works on it. Curl holds pointers to this object, its body and
// its error buffer, so it lives on the heap behind a unique_ptr and must not move or die before
// Release.
struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // kept alive for the whole transfer
  std::string reply;
  std::vector<std::pair<std::string, std::string>> replyHeaders;
  std::size_t maxReplyBytes = 0;
  bool replyTooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
  Completion onDone;
};

CurlHttpClient::CurlHttpClient(std::size_t maxReplyBytes) : _maxReplyBytes(maxReplyBytes) {
  GlobalInitOnce();
  _multi = curl_multi_init();
  if (_multi == nullptr) LogError("http: the transfer engine could not be created; every request fails");
}

CurlHttpClient::~CurlHttpClient() {
  // Every easy handle has to leave the multi handle before that is cleaned up. Completions of
  // unfinished requests are dropped without being called.
  for (auto& [id, transfer] : _transfers) Release(*transfer);
  _transfers.clear();
  if (_multi != nullptr) curl_multi_cleanup(Multi(_multi));
}

// The easy handle leaves the multi handle before it is freed, and the header list goes last
// because the easy handle refers to it. The pointers are cleared, so a second call does nothing.
void CurlHttpClient::Release(Transfer& transfer) {
  if (transfer.easy != nullptr) {
    if (_multi != nullptr) curl_multi_remove_handle(Multi(_multi), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  if (transfer.headers != nullptr) {
    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
  }
}

// Gives the failed request an ordinary id and keeps its response until the next Update, so callers
// see one pattern for success and failure.
HttpClient::RequestId CurlHttpClient::FailLater(Completion onDone, std::string error) {
  const RequestId id = _nextId++;
  HttpResponse response;
  response.error = std::move(error);
  _failedEarly.emplace(id, std::make_pair(std::move(onDone), std::move(response)));
  return id;
}

HttpClient::RequestId CurlHttpClient::Send(HttpRequest request, Completion onDone) {
  if (request.method != "GET" && request.method != "POST") return FailLater(std::move(onDone), "unsupported method " + request.method);
  if (_multi == nullptr) return FailLater(std::move(onDone), "no transfer engine");
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) return FailLater(std::move(onDone), "no transfer handle");
  transfer->onDone = std::move(onDone);
  transfer->body = std::move(request.body);
  transfer->maxReplyBytes = _maxReplyBytes;
  CURL* easy = transfer->easy;
  // Curl copies this string, so it may go away with `request`.
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for timeouts, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // A redirect is not followed; its 3xx status reaches the completion like that of any other
  // reply.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeLimitMilliseconds(request.timeLimitSeconds));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  // Lets Update get from a finished easy handle back to its Transfer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  // The plus sign turns the lambda into a plain function pointer, which the variadic
  // curl_easy_setopt needs.
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // A reply of exactly the limit passes: with a limit of 1000 and 900 bytes held, 100 more are
    // taken and 101 are not.
    if (t->reply.size() + bytes > t->maxReplyBytes) {
      t->replyTooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    t->reply.append(data, bytes);
    return bytes;
  });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    AddHeaderLine(std::string_view(data, bytes), t->replyHeaders);
    return bytes;
  });
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Curl does not copy these bytes, so they must be the transfer's own body and not the
    // request's. The size is given explicitly, so zero bytes in the body are sent too.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    // No "Expect: 100-continue" round trip for larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  }
  for (const auto& [name, value] : request.headers) {
    // Curl reads "Name:" without a value as an order to leave that header out; "Name;" sends it
    // empty.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    transfer->headers = curl_slist_append(transfer->headers, line.c_str());
  }
  if (transfer->headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
    // The transfer is destroyed on return, so the completion is moved out first.
    Completion callback = std::move(transfer->onDone);
    Release(*transfer);
    return FailLater(std::move(callback), "the transfer could not be started");
  }
  const RequestId id = _nextId++;
  _transfers.emplace(id, std::move(transfer));
  return id;
}

// Drops the request without calling its completion; an unknown id does nothing. Once Update has
// collected a completion, the request is in neither table and Cancel no longer reaches it.
void CurlHttpClient::Cancel(RequestId id) {
  _failedEarly.erase(id);
  const auto it = _transfers.find(id);
  if (it == _transfers.end()) return;
  Release(*it->second);
  _transfers.erase(it);
}

void CurlHttpClient::Update() {
  // Callbacks may send or cancel requests, so every finished transfer leaves the tables first.
  std::vector<std::pair<Completion, HttpResponse>> finished;
  for (auto& [id, entry] : _failedEarly) finished.push_back(std::move(entry));
  _failedEarly.clear();

  if (_multi != nullptr && !_transfers.empty()) {
    int running = 0;
    // Does what can be done now without waiting for the network, so Update has to be called
    // repeatedly for transfers to progress.
    curl_multi_perform(Multi(_multi), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
      HttpResponse response;
      const CURLcode code = message->data.result;
      // Means that a reply arrived, not that the server agreed: a 404 also comes this way, with
      // its status set and `error` empty.
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        response.body = std::move(transfer->reply);
        response.headers = std::move(transfer->replyHeaders);
      } else if (transfer->replyTooLarge) {
        // Tested before curl's own message, which would speak only of a write error.
        response.error = "the reply is larger than " + std::to_string(transfer->maxReplyBytes) + " bytes";
      } else {
        // Curl may leave the buffer empty, in which case the general text for the code is used.
        response.error = transfer->errorText[0] != '\0' ? std::string(transfer->errorText) : std::string(curl_easy_strerror(code));
      }
      // The table is keyed by id and the message knows only the transfer, so the entry is found by
      // comparing pointers.
      for (auto it = _transfers.begin(); it != _transfers.end(); ++it) {
        if (it->second.get() != transfer) continue;
        finished.emplace_back(std::move(transfer->onDone), std::move(response));
        // Removing the handle invalidates `message`, so everything needed from it has been read by
        // now. Erasing the entry then destroys the transfer and the iterator, hence the break.
        Release(*transfer);
        _transfers.erase(it);
        break;
      }
    }
  }
  // Works on the local list alone, so a request sent from a callback simply joins the tables and
  // is first driven by the next Update.
  for (auto& [callback, response] : finished) {
    if (callback) callback(response);
  }
}

}  // namespace platform
