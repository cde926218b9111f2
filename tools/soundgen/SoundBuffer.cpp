/*
 * Holds the samples and mixes mono signals into them by addition, so overlapping sounds sum
 * without clipping here.
 */
#include "SoundBuffer.h"

#include <cmath>

namespace soundgen {

SoundBuffer::SoundBuffer(size_t frames, int channels, int sampleRate, bool looping)
    : frames_(frames), channels_(channels), sampleRate_(sampleRate), looping_(looping), samples_(frames * channels, 0.0f) {}

void SoundBuffer::Mix(long start, const std::vector<float>& mono, float gain, float pan) {
  // An empty loop would otherwise take a remainder by zero below.
  if (frames_ == 0) return;
  // Constant-power pan.
  const float angle = (pan + 1.0f) * 0.25f * static_cast<float>(M_PI);
  // The square root of 2 makes the centre neutral: pan 0 gives cos(45°) * 1.414 = 1.
  const float gl = channels_ == 1 ? gain : gain * std::cos(angle) * 1.41421356f;
  const float gr = gain * std::sin(angle) * 1.41421356f;
  const long n = static_cast<long>(frames_);
  for (size_t i = 0; i < mono.size(); ++i) {
    long f = start + static_cast<long>(i);
    if (looping_) {
      f %= n;
      // C++ remainders keep the sign: frame -3 of 100 becomes 97.
      if (f < 0) f += n;
    } else if (f < 0 || f >= n) {
      continue;
    }
    if (channels_ == 1) {
      samples_[f] += mono[i] * gl;
    } else {
      samples_[f * 2] += mono[i] * gl;
      samples_[f * 2 + 1] += mono[i] * gr;
    }
  }
}

}  // namespace soundgen
