#include "data/CloudSaveDriver.h"

#include "data/CloudSaveExchange.h"
#include "platform/HttpClient.h"

namespace glyphora {

void CloudSaveDriver::OnUpdate(float deltaTime) {
  if (_http != nullptr) _http->Update();
  if (_exchange != nullptr) _exchange->Update(deltaTime);
}

}  // namespace glyphora
