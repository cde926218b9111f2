#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace soundgen {

// Renders single notes and hits as mono float signals at one sample rate. Every voice has its
// whole release tail in the returned signal; the caller mixes it (with wrap-around for loops).
class Instruments {
 public:
  explicit Instruments(int sampleRate, uint32_t seed = 1) : rate_(sampleRate), rng_(seed) {}

  // A pitched note of `instrument` ("marimba", "harp", "lute", "guzheng", "oud", "flute",
  // "brass", "epiano", "pad", "bell", "musicbox", "bass", "pizz", "organ"); unknown names fall
  // back to "marimba". `seconds` is the held length before the release.
  std::vector<float> Note(const std::string& instrument, double freq, double seconds, double velocity);
  // An unpitched hit: "kick", "log", "shaker", "woodblock", "clank", "dum", "tek", "snare",
  // "hat", "gong"; unknown names give silence.
  std::vector<float> Hit(const std::string& drum, double velocity);

  static double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

  // Building blocks shared with the effects.
  std::vector<float> Sweep(double f0, double f1, double seconds, double attack, double decay);
  std::vector<float> Noise(double seconds, double lowHz, double highHz, double attack, double decay);
  std::vector<float> Bell(double freq, double seconds, double ratio, double index);

 private:
  std::vector<float> Additive(double freq, double seconds, const std::vector<double>& partials,
                              const std::vector<double>& decays, double attack, double release, double vibrato);
  std::vector<float> String(double freq, double seconds, double brightness, double damping);
  std::vector<float> Fm(double freq, double seconds, double ratio, double index, double indexDecay, double decay,
                        double attack, double release);
  size_t Len(double seconds) const { return static_cast<size_t>(std::max(1.0, seconds * rate_)); }

  int rate_;
  std::mt19937 rng_;
};

}  // namespace soundgen
