#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The game's random numbers; seedable so a run can be repeated.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = std::random_device{}()) : _engine(seed) {}

  void Seed(std::uint64_t seed) { _engine.seed(seed); }
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1).
  float Value();

 private:
  std::mt19937_64 _engine;
};

}  // namespace platform
