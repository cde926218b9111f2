#pragma once
#include "engine/Component.h"

namespace platform {
class HttpClient;
}

namespace glyphora {

class CloudSaveExchange;

// Moves the HTTP transfers and the cloud save exchange on once per frame. It sits on a scene
// object that survives scene loads; the client and the exchange belong to the application and
// outlive it.
class CloudSaveDriver final : public engine::ComponentOf<CloudSaveDriver> {
 public:
  void Bind(platform::HttpClient* http, CloudSaveExchange* exchange) {
    _http = http;
    _exchange = exchange;
  }
  void OnUpdate(float deltaTime) override;

 private:
  platform::HttpClient* _http = nullptr;
  CloudSaveExchange* _exchange = nullptr;
  double _lastUpdate = -1;
};

}  // namespace glyphora
