/*
 * Adds a room tail to each channel separately: the input feeds four parallel combs, their sum runs
 * through two all-passes in series, and the result is added to the dry signal.
 */
#include "Reverb.h"

#include <vector>

namespace soundgen {
namespace {

struct Comb {
  std::vector<float> line;
  size_t idx = 0;
  float store = 0;
  float Process(float x, float feedback, float damp) {
    const float y = line[idx];
    // A one-pole low-pass inside the feedback path, so high frequencies die away faster than low
    // ones at each trip round the line.
    store = y * (1 - damp) + store * damp;
    line[idx] = x + store * feedback;
    idx = (idx + 1) % line.size();
    return y;
  }
};

struct AllPass {
  std::vector<float> line;
  size_t idx = 0;
  float Process(float x) {
    const float b = line[idx];
    const float y = -x + b;
    line[idx] = x + b * 0.5f;
    idx = (idx + 1) % line.size();
    return y;
  }
};

}  // namespace

void Reverb::Apply(SoundBuffer& buffer) const {
  const int ch = buffer.Channels();
  const size_t n = buffer.Frames();
  const double k = buffer.SampleRate() / 44100.0;
  const int combDelays[4] = {1116, 1188, 1277, 1356};
  const int apDelays[2] = {556, 441};
  std::vector<float>& s = buffer.Samples();
  const std::vector<float> dry = s;
  // A room size from 0 to 1 gives 0.70 to 0.98. It must stay below 1 or the tail would never
  // decay.
  const float feedback = static_cast<float>(0.7 + 0.28 * roomSize_);
  for (int c = 0; c < ch; ++c) {
    std::vector<Comb> combs(4);
    std::vector<AllPass> aps(2);
    // Delays are tuned at 44100 Hz and scaled by k. The second channel's lines are 23 samples
    // longer, so its echoes differ from the first's.
    for (int i = 0; i < 4; ++i) combs[i].line.assign(static_cast<size_t>((combDelays[i] + 23 * c) * k), 0.0f);
    for (int i = 0; i < 2; ++i) aps[i].line.assign(static_cast<size_t>((apDelays[i] + 23 * c) * k), 0.0f);
    const int passes = buffer.Looping() ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (size_t f = 0; f < n; ++f) {
        const float x = dry[f * ch + c] * 0.25f;
        float y = 0;
        for (Comb& cb : combs) y += cb.Process(x, feedback, 0.3f);
        for (AllPass& ap : aps) y = ap.Process(y);
        if (pass == passes - 1) s[f * ch + c] = dry[f * ch + c] + static_cast<float>(wet_) * y;
      }
    }
  }
}

}  // namespace soundgen
