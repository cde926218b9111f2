/*
 * Turns a request body into a checked LeaderboardRequest or into a status and reason for refusing
 * it. Parse leaves the key and user name to LiveRequest::ParsePlayer, then checks the age and,
 * when withScore is set, the score. It stops at the first fault.
 */
#include "server/LeaderboardRequest.h"

#include <nlohmann/json.hpp>

#include "server/LiveRequest.h"

namespace glyphora_server {
namespace {

LeaderboardRequest::Parsed Refuse(int status, std::string reason) {
  LeaderboardRequest::Parsed parsed;
  parsed.status = status;
  parsed.reason = std::move(reason);
  return parsed;
}

}  // namespace

LeaderboardRequest::Parsed LeaderboardRequest::Parse(std::string_view body, const std::vector<std::string>& acceptedKeys,
                                                     bool withScore) {
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Refuse(400, "the body is not a JSON object");
  std::string reason;
  int status = 400;
  Parsed parsed;
  LeaderboardRequest& request = parsed.request;
  if (!LiveRequest::ParsePlayer(json, acceptedKeys, request.appKey, request.userName, status, reason)) {
    return Refuse(status, reason);
  }
  const auto age = json.find("age");
  // The integer test comes before get, so 7.0 and "7" are refused by type; 7 passes, while 8
  // equals kAges and is refused.
  if (age == json.end() || !age->is_number_integer() || age->get<long long>() < 0 || age->get<long long>() >= kAges) {
    return Refuse(400, "no age 0 ... 7");
  }
  request.age = static_cast<int>(age->get<long long>());
  if (withScore) {
    const auto score = json.find("score");
    // A whole number above the signed 64-bit range turns negative in get and is refused by the
    // same test.
    if (score == json.end() || !score->is_number_integer() || score->get<long long>() < 0) return Refuse(400, "no score");
    request.score = score->get<long long>();
  }
  parsed.ok = true;
  parsed.status = 200;
  return parsed;
}

}  // namespace glyphora_server
