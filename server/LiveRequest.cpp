/*
 * Checks the JSON bodies of game-data requests and yields either a filled request or an HTTP
 * status with a reason. Parse reads the body without exceptions, lets ParsePlayer check who is
 * asking, then checks the order and, for a store, the data through IsBase64. ParsePlayer writes
 * into its caller's variables and also serves the leaderboard requests, so a change to its rules
 * affects both.
 */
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
  // Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is
  // signed and count as control characters.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

bool LiveRequest::IsBase64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  // At most two signs count as padding: "QQ==" leaves a body of 2, while in "====" the first two
  // fall into the body and are refused. An empty text passes.
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const std::size_t body = text.size() - padding;
  for (std::size_t i = 0; i < body; ++i) {
    if (!IsAlphabet(text[i])) return false;
  }
  return true;
}

bool LiveRequest::ParsePlayer(const nlohmann::json& json, const std::vector<std::string>& acceptedKeys, std::string& appKey,
                              std::string& userName, int& status, std::string& reason) {
  status = 400;
  const auto key = json.find("appkey");
  if (key == json.end() || !key->is_string()) return (reason = "no appkey", false);
  const auto user = json.find("username");
  if (user == json.end() || !user->is_string()) return (reason = "no username", false);
  appKey = key->get<std::string>();
  if (std::find(acceptedKeys.begin(), acceptedKeys.end(), appKey) == acceptedKeys.end()) {
    // Only an unknown key changes the status, so the user name faults below still report 400.
    status = 403;
    return (reason = "unknown appkey", false);
  }
  userName = user->get<std::string>();
  if (userName.empty() || userName.size() > kMaxUserNameLength || HasControlCharacter(userName)) {
    return (reason = "the username is empty, longer than " + std::to_string(kMaxUserNameLength) + " bytes or has control characters",
            false);
  }
  return true;
}

ParsedLiveRequest LiveRequest::Parse(std::string_view body, const std::vector<std::string>& acceptedKeys) {
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Refuse(400, "the body is not a JSON object");
  ParsedLiveRequest parsed;
  LiveRequest& request = parsed.request;
  int status = 400;
  std::string reason;
  const auto order = json.find("order");
  // The player is checked before the order, so an unknown key gets 403 even when the order is
  // missing.
  if (!ParsePlayer(json, acceptedKeys, request.appKey, request.userName, status, reason)) return Refuse(status, reason);
  if (order == json.end() || !order->is_number_integer()) return Refuse(400, "no order");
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
