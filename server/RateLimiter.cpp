/*
 * Decides per key whether a request may pass, with token buckets that are refilled from the
 * elapsed time at their next use and spread by hash over separately locked shards.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace glyphora_server {

// With a burst below 1 no bucket could hold a whole token and a limited key would be refused for
// good, hence the floor.
RateLimiter::RateLimiter(double perSecond, double burst) : _perSecond(perSecond), _burst(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
  if (_perSecond <= 0.0) return true;
  Shard& shard = _shards[std::hash<std::string>{}(key) % kShards];
  const std::lock_guard<std::mutex> lock(shard.mutex);
  if (shard.buckets.size() > kMaxKeysPerShard) DropFullBuckets(shard, now);
  const auto [it, added] = shard.buckets.try_emplace(key, Bucket{_burst, now});
  Bucket& bucket = it->second;
  if (!added) {
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    // At 10 a second and a burst of 20, 0.5 tokens become 1.5 after 0.1 seconds, and this request
    // leaves 0.5.
    bucket.tokens = std::min(_burst, bucket.tokens + seconds * _perSecond);
    bucket.updated = now;
  }
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

void RateLimiter::DropFullBuckets(Shard& shard, Clock::time_point now) {
  for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
    const double seconds = std::chrono::duration<double>(now - it->second.updated).count();
    // A full bucket equals the one a new key gets, so dropping it changes no answer.
    if (it->second.tokens + seconds * _perSecond >= _burst) {
      it = shard.buckets.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace glyphora_server
