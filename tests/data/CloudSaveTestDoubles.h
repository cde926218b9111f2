/*
 * Stands in for the network client and the games service, so that a test decides when and how a
 * request ends. Send records the request and keeps its callback open; Answer queues a reply, and
 * Update passes it to the callback if that is still open. Cancel drops the callback without
 * calling it. The games service answers from public fields that a test can change between calls.
 */
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/GamesService.h"
#include "platform/HttpClient.h"

namespace glyphora::testing_support {

// An HTTP client that records what is sent and answers only when the test says so; answers
// are delivered in Update(), like the real one.
class FakeHttpClient final : public platform::HttpClient {
 public:
  struct Sent {
    RequestId id;
    platform::HttpRequest request;
  };

  RequestId Send(platform::HttpRequest request, Completion onDone) override {
    const RequestId id = _nextId++;
    sent.push_back({id, request});
    _open.emplace(id, std::move(onDone));
    return id;
  }
  void Cancel(RequestId id) override {
    _open.erase(id);
    cancelled.push_back(id);
  }
  void Update() override {
    // The queue is taken over first, so an answer queued by a callback waits for the next Update.
    auto ready = std::move(_ready);
    _ready.clear();
    for (auto& [id, response] : ready) {
      const auto it = _open.find(id);
      // The request was cancelled or has already been answered.
      if (it == _open.end()) continue;
      Completion callback = std::move(it->second);
      // Removed before the call, so a callback can send or cancel requests while this one no
      // longer counts as active.
      _open.erase(it);
      if (callback) callback(response);
    }
  }
  std::size_t ActiveCount() const override { return _open.size(); }

  // Queues the answer of a sent request for the next Update().
  void Answer(RequestId id, platform::HttpResponse response) { _ready.emplace_back(id, std::move(response)); }
  void AnswerLast(int status, std::string body) { Answer(sent.back().id, platform::HttpResponse{status, "", std::move(body)}); }
  // Status 0 with an error text is a transfer that got no reply.
  void FailLast(std::string error) { Answer(sent.back().id, platform::HttpResponse{0, std::move(error), ""}); }

  std::vector<Sent> sent;
  std::vector<RequestId> cancelled;

 private:
  RequestId _nextId = 1;
  std::map<RequestId, Completion> _open;
  std::vector<std::pair<RequestId, platform::HttpResponse>> _ready;
};

class FakeGamesService final : public platform::GamesService {
 public:
  void Authenticate(std::function<void(bool)> onDone) override {
    if (onDone) onDone(signedIn);
  }
  bool IsSignedIn() const override { return signedIn; }
  std::string LocalUserId() const override { return signedIn ? userId : std::string(); }
  std::string LocalUserSecret() const override { return signedIn ? secret : std::string(); }
  bool AdoptIdentity(const std::string& id, const std::string& newSecret) override {
    userId = id;
    secret = newSecret;
    return true;
  }

  bool signedIn = true;
  std::string userId = "player-1";
  std::string secret;
};

}  // namespace glyphora::testing_support
