/*
 * Finds one gain that brings a buffer to the target RMS, measured by block so that quiet stretches
 * do not count. Each round limits a saved copy of the input with the current gain, measures the
 * result and corrects the gain, so limiting never builds up from round to round.
 */
#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

double Mastering::ActiveRms(const SoundBuffer& b) {
  const std::vector<float>& s = b.Samples();
  // Counted in samples, as 50 ms of whole frames: 4410 for stereo at 44100 Hz. The floor of 1
  // keeps the loop below advancing.
  const size_t block = std::max<size_t>(1, static_cast<size_t>(b.SampleRate() * 0.05) * b.Channels());
  std::vector<double> energies;
  double maxE = 0;
  for (size_t i = 0; i < s.size(); i += block) {
    double e = 0;
    const size_t end = std::min(s.size(), i + block);
    for (size_t j = i; j < end; ++j) e += static_cast<double>(s[j]) * s[j];
    e /= static_cast<double>(end - i);
    energies.push_back(e);
    maxE = std::max(maxE, e);
  }
  double sum = 0;
  size_t count = 0;
  for (double e : energies) {
    if (e >= maxE * 0.001) {  // blocks within 30 dB of the loudest
      sum += e;
      ++count;
    }
  }
  return count ? std::sqrt(sum / count) : 0.0;
}

double Mastering::Peak(const SoundBuffer& b) {
  double p = 0;
  for (float x : b.Samples()) p = std::max(p, static_cast<double>(std::fabs(x)));
  return p;
}

double Mastering::Apply(SoundBuffer& b) const {
  const double target = std::pow(10.0, targetRmsDb_ / 20.0);
  const double ceiling = std::pow(10.0, ceilingDb_ / 20.0);
  // Up to the knee samples pass unchanged; above it tanh bends them towards the ceiling. At -1 dB
  // the ceiling is 0.891 and the knee 0.624.
  const double knee = ceiling * 0.7;
  std::vector<float>& s = b.Samples();
  const std::vector<float> original = s;
  double gain = 1.0;
  const double rms0 = ActiveRms(b);
  const double peak0 = Peak(b);
  if (rms0 <= 0 || peak0 <= 0) return -120.0;
  gain = target / rms0;
  // Never drive the limiter more than 6 dB: spiky sounds end a little quieter instead.
  gain = std::min(gain, 2.0 * ceiling / peak0);
  for (int iteration = 0; iteration < 4; ++iteration) {
    for (size_t i = 0; i < s.size(); ++i) {
      const double x = original[i] * gain;
      const double ax = std::fabs(x);
      double y = ax;
      if (ax > knee) y = knee + (ceiling - knee) * std::tanh((ax - knee) / (ceiling - knee));
      s[i] = static_cast<float>(x < 0 ? -y : y);
    }
    const double rms = ActiveRms(b);
    if (std::fabs(20 * std::log10(rms / target)) < 0.2) break;
    const double next = std::min(gain * target / rms, 2.0 * ceiling / peak0);
    // The gain is at its cap and the sound is still too quiet, so more rounds would change
    // nothing.
    if (next <= gain * 1.001 && rms < target) break;
    gain = next;
  }
  return 20 * std::log10(std::max(ActiveRms(b), 1e-9));
}

}  // namespace soundgen
