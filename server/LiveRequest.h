#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace glyphora_server {

struct ParsedLiveRequest;

// A checked request of the game-data exchange: a JSON object with "appkey", "username",
// "order" (0 = store "data", 1 = fetch) and, for a store, "data" (standard Base64 text).
struct LiveRequest {
  enum class Order { Store = 0, Fetch = 1 };
  static constexpr std::size_t kMaxUserNameLength = 128;

  std::string appKey;
  std::string userName;
  Order order = Order::Fetch;
  std::string data;

  // Checks a request body against the accepted application keys.
  static ParsedLiveRequest Parse(std::string_view body, const std::vector<std::string>& acceptedKeys);

  // Reads and checks "appkey" (one of `acceptedKeys`) and "username"; false with the status
  // (400, or 403 for an unknown key) and a reason otherwise.
  static bool ParsePlayer(const nlohmann::json& json, const std::vector<std::string>& acceptedKeys, std::string& appKey,
                          std::string& userName, int& status, std::string& reason);

  // Standard Base64 (RFC 4648 alphabet, "=" padding only at the end, length a multiple of 4).
  static bool IsBase64(std::string_view text);
};

// The outcome of LiveRequest::Parse: the request, or the HTTP status and a short reason to
// refuse it.
struct ParsedLiveRequest {
  bool ok = false;
  int status = 400;
  std::string reason;
  LiveRequest request;
};

}  // namespace glyphora_server
