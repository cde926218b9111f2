#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora_server {

// A checked leaderboard request, a JSON object with "appkey", "username", "age" (0 ... 7) and,
// for a post, "score" (a whole number from 0).
struct LeaderboardRequest {
  static constexpr int kAges = 8;

  std::string appKey;
  std::string userName;
  int age = 0;
  std::int64_t score = 0;

  struct Parsed;
  static Parsed Parse(std::string_view body, const std::vector<std::string>& acceptedKeys, bool withScore);
};

struct LeaderboardRequest::Parsed {
  bool ok = false;
  int status = 400;
  std::string reason;
  LeaderboardRequest request;
};

}  // namespace glyphora_server
