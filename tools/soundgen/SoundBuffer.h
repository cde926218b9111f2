#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

// Interleaved float samples. A looping buffer mixes with wrap-around: whatever would ring past
// the end continues at the start, so the loop point joins without a jump.
class SoundBuffer {
 public:
  SoundBuffer(size_t frames, int channels, int sampleRate, bool looping);

  size_t Frames() const { return frames_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  bool Looping() const { return looping_; }
  std::vector<float>& Samples() { return samples_; }
  const std::vector<float>& Samples() const { return samples_; }

  // Adds a mono signal starting at frame `start`, panned (-1 left … +1 right) with `gain`.
  // Frames past the end wrap to the start when looping and are dropped otherwise.
  void Mix(long start, const std::vector<float>& mono, float gain, float pan = 0.0f);
  float& At(size_t frame, int channel) { return samples_[frame * channels_ + channel]; }

 private:
  size_t frames_;
  int channels_;
  int sampleRate_;
  bool looping_;
  std::vector<float> samples_;
};

}  // namespace soundgen
