/*
 * Synthesises single notes and drum hits as mono sample vectors. Note and Hit choose a recipe by
 * name, call one of the generators for the main sound, sometimes mix in a second layer, and scale
 * the result by velocity at the end. The pitched generators for held notes append a release after
 * the requested seconds, so a note is longer than its written length. String and Noise draw from
 * the shared rng_, so their samples depend on the calls made before them.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A one-pole low-pass filter applied in place.
void LowPass(std::vector<float>& s, double cutoff, int rate) {
  // The weight of the past output; a lower cutoff brings it nearer 1. For 2400 Hz at 44100 Hz it
  // is about 0.71, so each new sample counts for 0.29.
  const double a = std::exp(-kTwoPi * cutoff / rate);
  double y = 0;
  for (float& x : s) {
    y = (1 - a) * x + a * y;
    x = static_cast<float>(y);
  }
}

void HighPass(std::vector<float>& s, double cutoff, int rate) {
  const double a = std::exp(-kTwoPi * cutoff / rate);
  double y = 0;
  double prev = 0;
  for (float& x : s) {
    // Only changes in the input feed the output: for a constant input x - prev is 0, and y dies
    // away by the factor a per sample.
    y = a * (y + x - prev);
    prev = x;
    x = static_cast<float>(y);
  }
}

// Applies a short fade at both ends so no note starts or stops with a click.
void Declick(std::vector<float>& s, int rate) {
  // The ramp is 4 ms, 176 samples at 44100 Hz, but at most half the sound, so the two fades never
  // overlap. An empty sound gives n = 0 and skips the loop.
  const size_t n = std::min(s.size() / 2, static_cast<size_t>(rate * 0.004));
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / n;
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

}  // namespace

// Sums one sine per entry of partials, each a multiple of freq. Decays are time constants in
// seconds, where 0 means the partial holds its level, and a list shorter than partials repeats its
// last entry. Vibrato is a relative pitch depth.
std::vector<float> Instruments::Additive(double freq, double seconds, const std::vector<double>& partials,
                                         const std::vector<double>& decays, double attack, double release,
                                         double vibrato) {
  const double total = seconds + release;
  std::vector<float> out(Len(total), 0.0f);
  for (size_t k = 0; k < partials.size(); ++k) {
    const double f = freq * partials[k];
    // Partials close to half the sample rate are left out, as they could fold back as false tones.
    // At 44100 Hz the limit is 19845 Hz, so the tenth multiple of 2000 Hz is dropped.
    if (f > rate_ * 0.45) continue;
    const double amp = 1.0 / (1.0 + k * 0.8);
    const double decay = decays[std::min(k, decays.size() - 1)];
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / rate_;
      // The 5.2 Hz vibrato grows over the first 0.3 s, so the note starts on its plain pitch.
      const double vib = vibrato > 0 ? 1.0 + vibrato * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.3) : 1.0;
      // Adding up phase sample by sample keeps the wave continuous while the frequency moves.
      phase += kTwoPi * f * vib / rate_;
      double env = decay > 0 ? std::exp(-t / decay) : 1.0;
      if (t < attack) env *= t / attack;
      if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
      out[i] += static_cast<float>(amp * env * std::sin(phase));
    }
  }
  Declick(out, rate_);
  return out;
}

std::vector<float> Instruments::String(double freq, double seconds, double brightness, double damping) {
  // Karplus-Strong plucked string with a fractional-free delay line.
  const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(rate_ / freq)));
  std::vector<double> line(period);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  double smooth = 0;
  for (double& v : line) {
    // Smooths the random pluck: a brightness of 1 keeps raw noise, lower values give a duller
    // start.
    smooth = smooth * (1 - brightness) + uni(rng_) * brightness;
    v = smooth;
  }
  const double total = seconds + 1.2;
  std::vector<float> out(Len(total));
  size_t idx = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double cur = line[idx];
    const double next = line[(idx + 1) % period];
    // Each trip round the line averages neighbouring samples, which wears away high frequencies
    // first, as on a real string. Damping must stay below 1 for the whole sound to fade.
    line[idx] = damping * 0.5 * (cur + next);
    out[i] = static_cast<float>(cur);
    idx = (idx + 1) % period;
    const double t = static_cast<double>(i) / rate_;
    if (t > seconds) out[i] *= static_cast<float>(std::max(0.0, 1.0 - (t - seconds) / 1.2));
  }
  // Averaging hardly weakens a constant offset in the random line, so the high-pass takes it out.
  HighPass(out, 40, rate_);
  Declick(out, rate_);
  return out;
}

std::vector<float> Instruments::Fm(double freq, double seconds, double ratio, double index, double indexDecay,
                                   double decay, double attack, double release) {
  const double total = seconds + release;
  std::vector<float> out(Len(total));
  double pc = 0, pm = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    pm += kTwoPi * freq * ratio / rate_;
    // The modulation depth fades on its own clock, so the tone starts rich in overtones and
    // settles towards a plain sine.
    const double idx = index * std::exp(-t / indexDecay);
    pc += kTwoPi * freq / rate_;
    double env = std::exp(-t / decay);
    if (t < attack) env *= t / attack;
    if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
    out[i] = static_cast<float>(env * std::sin(pc + idx * std::sin(pm)));
  }
  Declick(out, rate_);
  return out;
}

std::vector<float> Instruments::Bell(double freq, double seconds, double ratio, double index) {
  // All times but the attack scale with seconds. For 2 s the index decays over 0.8 s, the level
  // over 0.9 s, and a 1 s release makes 3 s in total.
  return Fm(freq, seconds, ratio, index, seconds * 0.4, seconds * 0.45, 0.002, seconds * 0.5);
}

std::vector<float> Instruments::Sweep(double f0, double f1, double seconds, double attack, double decay) {
  std::vector<float> out(Len(seconds));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    // The glide covers equal pitch intervals in equal times: from 120 to 45 Hz it passes about
    // 73.5 Hz halfway. Both frequencies must be above zero.
    const double f = f0 * std::pow(f1 / f0, t / seconds);
    phase += kTwoPi * f / rate_;
    double env = std::exp(-t / decay);
    if (t < attack) env *= t / attack;
    out[i] = static_cast<float>(env * std::sin(phase));
  }
  Declick(out, rate_);
  return out;
}

std::vector<float> Instruments::Noise(double seconds, double lowHz, double highHz, double attack, double decay) {
  std::vector<float> out(Len(seconds));
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  for (float& x : out) x = static_cast<float>(uni(rng_));
  // Running the low-pass twice steepens the cut above highHz; the high-pass then leaves a band
  // between the two limits.
  LowPass(out, highHz, rate_);
  LowPass(out, highHz, rate_);
  HighPass(out, lowHz, rate_);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    double env = std::exp(-t / decay);
    if (t < attack) env *= t / attack;
    out[i] *= static_cast<float>(env * 3.0);
  }
  Declick(out, rate_);
  return out;
}

std::vector<float> Instruments::Note(const std::string& inst, double freq, double seconds, double velocity) {
  std::vector<float> s;
  if (inst == "harp") {
    s = String(freq, seconds, 0.6, 0.998);
  } else if (inst == "lute") {
    s = String(freq, seconds, 0.45, 0.994);
  } else if (inst == "guzheng") {
    s = String(freq, seconds, 0.75, 0.997);
    // The player's bend into the note: mix a touch of a sine sliding up.
    std::vector<float> bend = Sweep(freq * 0.97, freq, std::min(0.25, seconds + 0.2), 0.005, 0.2);
    for (size_t i = 0; i < bend.size() && i < s.size(); ++i) s[i] += bend[i] * 0.25f;
  } else if (inst == "oud") {
    s = String(freq, seconds, 0.35, 0.992);
  } else if (inst == "pizz") {
    // Long notes are cut to 0.15 s before the string's 1.2 s fade begins.
    s = String(freq, std::min(seconds, 0.15), 0.5, 0.99);
  } else if (inst == "flute") {
    s = Additive(freq, seconds, {1, 2, 3}, {0, 0, 0}, 0.06, 0.12, 0.006);
    // The breath noise lasts through the 0.12 s release, and its band follows the pitch.
    std::vector<float> breath = Noise(seconds + 0.12, freq * 0.8, freq * 3, 0.05, seconds + 0.1);
    for (size_t i = 0; i < s.size() && i < breath.size(); ++i) s[i] += breath[i] * 0.04f;
  } else if (inst == "brass") {
    s = Additive(freq, seconds, {1, 2, 3, 4, 5, 6}, {0, 0, 0.5, 0.3, 0.2, 0.15}, 0.04, 0.1, 0.004);
  } else if (inst == "organ") {
    s = Additive(freq, seconds, {1, 2, 4, 3}, {0, 0, 0, 0}, 0.02, 0.08, 0.0);
  } else if (inst == "epiano") {
    s = Fm(freq, seconds, 1.0, 1.6, 0.25, 1.1, 0.003, 0.3);
  } else if (inst == "pad") {
    // The slightly detuned partials beat slowly: at 200 Hz, the first two are 1 Hz apart and swell
    // once a second.
    s = Additive(freq, seconds, {1, 1.005, 2, 2.998, 4}, {0, 0, 0, 0, 0}, 0.5, 0.8, 0.002);
    LowPass(s, 2400, rate_);
  } else if (inst == "bell") {
    s = Bell(freq, std::max(seconds, 1.0), 3.5, 2.0);
  } else if (inst == "musicbox") {
    s = Additive(freq, seconds, {1, 4, 10}, {0.7, 0.15, 0.05}, 0.002, 0.6, 0.0);
  } else if (inst == "bass") {
    s = Additive(freq, seconds, {1, 2, 3}, {0.8, 0.4, 0.2}, 0.01, 0.15, 0.0);
  } else {
    // Marimba: a bar's inharmonic modes and a soft mallet.
    s = Additive(freq, seconds, {1, 3.93, 9.2}, {0.45, 0.08, 0.03}, 0.002, 0.35, 0.0);
  }
  for (float& x : s) x *= static_cast<float>(velocity);
  return s;
}

std::vector<float> Instruments::Hit(const std::string& d, double v) {
  std::vector<float> s;
  if (d == "kick") {
    s = Sweep(120, 45, 0.35, 0.001, 0.12);
  } else if (d == "log") {
    s = Sweep(260, 180, 0.3, 0.001, 0.08);
    std::vector<float> n = Noise(0.05, 300, 2000, 0.001, 0.01);
    // The loop is bounded by the second layer alone, so s must be the longer one: here 0.3 s
    // against 0.05 s. The snare and tek mixes rely on the same order.
    for (size_t i = 0; i < n.size(); ++i) s[i] += n[i] * 0.3f;
  } else if (d == "shaker") {
    s = Noise(0.12, 5000, 12000, 0.01, 0.035);
  } else if (d == "hat") {
    s = Noise(0.08, 7000, 16000, 0.001, 0.02);
  } else if (d == "snare") {
    s = Noise(0.2, 1200, 8000, 0.001, 0.06);
    std::vector<float> b = Sweep(220, 160, 0.1, 0.001, 0.04);
    for (size_t i = 0; i < b.size(); ++i) s[i] += b[i] * 0.6f;
  } else if (d == "woodblock") {
    s = Sweep(1200, 1100, 0.08, 0.0005, 0.018);
  } else if (d == "clank") {
    s = Bell(420, 0.35, 2.76, 3.0);
    for (float& x : s) x *= 0.8f;
  } else if (d == "dum") {
    s = Sweep(150, 90, 0.4, 0.001, 0.15);
  } else if (d == "tek") {
    s = Noise(0.06, 2500, 9000, 0.0005, 0.015);
    std::vector<float> b = Sweep(900, 800, 0.05, 0.0005, 0.01);
    for (size_t i = 0; i < b.size(); ++i) s[i] += b[i] * 0.5f;
  } else if (d == "gong") {
    s = Bell(110, 2.5, 1.41, 2.5);
  } else {
    // Unlike Note, an unknown name gives an empty vector, not a default sound.
    return {};
  }
  for (float& x : s) x *= static_cast<float>(v);
  return s;
}

}  // namespace soundgen
