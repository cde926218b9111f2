#include "server/LiveRequest.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace glyphora_server {
namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

ParsedLiveRequest Refuse(int status, std::string reason) {
  ParsedLiveRequest parsed;
  parsed.status = status;
  parsed.reason = std::move(reason);
  return parsed;
}

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

bool LiveRequest::IsBase64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const std::size_t body = text.size() - padding;
  for (std::size_t i = 0; i < body; ++i) {
    if (!IsAlphabet(text[i])) return false;
  }
  return true;
}

ParsedLiveRequest LiveRequest::Parse(std::string_view body, const std::vector<std::string>& acceptedKeys) {
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Refuse(400, "the body is not a JSON object");
  const auto appKey = json.find("appkey");
  if (appKey == json.end() || !appKey->is_string()) return Refuse(400, "no appkey");
  const auto userName = json.find("username");
  if (userName == json.end() || !userName->is_string()) return Refuse(400, "no username");
  const auto order = json.find("order");
  if (order == json.end() || !order->is_number_integer()) return Refuse(400, "no order");

  ParsedLiveRequest parsed;
  LiveRequest& request = parsed.request;
  request.appKey = appKey->get<std::string>();
  if (std::find(acceptedKeys.begin(), acceptedKeys.end(), request.appKey) == acceptedKeys.end()) {
    return Refuse(403, "unknown appkey");
  }
  request.userName = userName->get<std::string>();
  if (request.userName.empty() || request.userName.size() > kMaxUserNameLength || HasControlCharacter(request.userName)) {
    return Refuse(400, "the username is empty, longer than " + std::to_string(kMaxUserNameLength) + " bytes or has control characters");
  }
  const auto orderValue = order->get<long long>();
  if (orderValue == 0) {
    request.order = Order::Store;
    const auto data = json.find("data");
    if (data == json.end() || !data->is_string()) return Refuse(400, "a store without data");
    request.data = data->get<std::string>();
    // An empty text would replace a kept record with nothing.
    if (request.data.empty() || !IsBase64(request.data)) return Refuse(400, "the data is empty or not Base64");
  } else if (orderValue == 1) {
    request.order = Order::Fetch;
  } else {
    return Refuse(400, "unknown order " + std::to_string(orderValue));
  }
  parsed.ok = true;
  parsed.status = 200;
  return parsed;
}

}  // namespace glyphora_server
