#pragma once
#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace glyphora_server {

// A token bucket per key (a client address, or an application key and user): each key may make
// `perSecond` requests a second on average and `burst` at once. A rate of 0 lets everything
// through. Safe to use from several threads.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double perSecond, double burst);

  // Takes one token for `key`; false when the key has none left.
  bool Allow(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0.0;
    Clock::time_point updated;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  static constexpr std::size_t kShards = 16;
  // A shard drops its full buckets when it holds more keys than this.
  static constexpr std::size_t kMaxKeysPerShard = 65536;

  void DropFullBuckets(Shard& shard, Clock::time_point now);

  double _perSecond;
  double _burst;
  std::array<Shard, kShards> _shards;
};

}  // namespace glyphora_server
