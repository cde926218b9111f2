/*
 * Turns a track's parameters into a finished stereo buffer. Compose first writes the melody as
 * events in beats and scale degrees, then Render converts events to frequencies and frames and
 * mixes the notes in; the counter voice is derived from those same melody events. The
 * accompaniment, bass and drums follow into the same buffer. The generators in rng_ and inst_ keep
 * their state between calls, so reordering the voices, or adding a random draw, changes how a
 * given seed sounds.
 */
#include "Composer.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// Rhythms of one bar, in beats; each list sums to the bar length.
std::vector<std::vector<double>> RhythmsFor(int beatsPerBar) {
  if (beatsPerBar == 3) {
    return {{1, 1, 1}, {1.5, 0.5, 1}, {2, 1}, {0.5, 0.5, 1, 1}, {1, 0.5, 0.5, 1}};
  }
  return {{1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {1, 0.5, 0.5, 2}, {0.5, 0.5, 1, 0.5, 0.5, 1}, {2, 1, 1}, {1, 1, 2}};
}

}  // namespace

// The track is kept by reference and must outlive the composer. At 44100 Hz and 120 bpm a beat is
// 22050 frames. Loops get a lead-in of 40 ms, while one-shots start at frame 0.
Composer::Composer(const TrackParams& track, int sampleRate)
    : t_(track),
      rate_(sampleRate),
      framesPerBeat_(sampleRate * 60.0 / track.bpm),
      leadIn_(track.loop ? static_cast<long>(sampleRate * 0.04) : 0),
      inst_(sampleRate, track.seed * 7 + 3),
      rng_(track.seed) {}

size_t Composer::Frames() const {
  if (!t_.loop && t_.seconds > 0) return static_cast<size_t>(t_.seconds * rate_);
  // Rounding happens once, on the total, so a fractional beat length does not add up an error bar
  // by bar.
  return static_cast<size_t>(std::lround(t_.bars * t_.beatsPerBar * framesPerBeat_));
}

int Composer::Midi(int degree) const {
  const int n = static_cast<int>(t_.scale.size());
  // Floor division lets degrees below the tonic work. With seven notes, degree -2 gives octave -1
  // and index 5, where plain integer division would give octave 0 and index -2.
  const int oct = static_cast<int>(std::floor(static_cast<double>(degree) / n));
  const int idx = degree - oct * n;
  return t_.root + 12 * oct + t_.scale[idx];
}

std::vector<Composer::Event> Composer::Melody() {
  const int n = static_cast<int>(t_.scale.size());
  const auto rhythms = RhythmsFor(t_.beatsPerBar);
  std::uniform_int_distribution<size_t> pickRhythm(0, rhythms.size() - 1);
  std::uniform_int_distribution<int> step(-2, 2);
  // The motif: two bars of rhythm and scale steps, reused over each pair of bars.
  const std::vector<double> r0 = rhythms[pickRhythm(rng_)];
  const std::vector<double> r1 = rhythms[pickRhythm(rng_)];
  std::vector<int> shape;
  for (size_t i = 0; i < r0.size() + r1.size(); ++i) shape.push_back(step(rng_));
  std::vector<Event> out;
  int prev = n;  // start around the tonic an octave up
  for (int bar = 0; bar < t_.bars; ++bar) {
    const int chord = t_.progression[bar % t_.progression.size()];
    const bool second = bar % 2 == 1;
    const std::vector<double>& rhythm = second ? r1 : r0;
    const bool last = bar == t_.bars - 1;
    // Bars count from 0, so bars 2, 3, 6 and 7 are the varied ones.
    const bool varied = (bar / 2) % 2 == 1;
    double beat = bar * t_.beatsPerBar;
    for (size_t i = 0; i < rhythm.size(); ++i) {
      const size_t si = (second ? r0.size() : 0) + i;
      int degree;
      if (i == 0) {
        // Strong beat: the chord tone nearest to where the line is.
        int best = prev;
        int bestDist = 1000;
        // With seven notes, prev 7 and chord 4, the candidates 6 and 8 are equally near; the
        // strict comparison keeps 6, which is tried first.
        for (int o = -1; o <= 2; ++o) {
          for (int k : {0, 2, 4}) {
            const int d = chord + k + o * n;
            const int dist = std::abs(d - prev);
            if (dist < bestDist) {
              bestDist = dist;
              best = d;
            }
          }
        }
        degree = best;
      } else {
        // Steps are relative to the previous note, so the same motif moves up or down with the
        // chord tone that opened the bar. Varied bars end one degree higher.
        degree = prev + shape[si] + (varied && i == rhythm.size() - 1 ? 1 : 0);
      }
      // For seven notes the range is 5 to 16. The clamped value becomes prev, so the line cannot
      // wander off over many bars.
      degree = std::clamp(degree, n - 2, 2 * n + 2);
      if (last && i == rhythm.size() - 1) degree = n;  // close on the tonic
      double len = rhythm[i];
      if (last && i == rhythm.size() - 1) len = std::max(len, 1.0);
      // Holding a note for 92% of its length leaves a small gap before the next. The beat still
      // advances by the full rhythm value, even when the closing note was lengthened.
      out.push_back({beat, len * 0.92, degree});
      prev = degree;
      beat += rhythm[i];
    }
  }
  return out;
}

void Composer::Render(SoundBuffer& buf, const std::string& inst, const std::vector<Event>& events, int octave,
                      float gain, float pan, double velocity) {
  // Each note's velocity varies by up to 0.06 either way, drawn from the generator that also wrote
  // the melody.
  std::uniform_real_distribution<double> human(-0.06, 0.06);
  for (const Event& e : events) {
    const double hz = Instruments::MidiToHz(Midi(e.degree) + 12 * octave);
    const double seconds = e.beats * 60.0 / t_.bpm;
    buf.Mix(FrameOf(e.beat), inst_.Note(inst, hz, seconds, velocity + human(rng_)), gain, pan);
  }
}

void Composer::Accompany(SoundBuffer& buf) {
  std::vector<Event> acc;
  std::vector<Event> bass;
  const int bpb = t_.beatsPerBar;
  for (int bar = 0; bar < t_.bars; ++bar) {
    const int c = t_.progression[bar % t_.progression.size()];
    const double b0 = bar * bpb;
    // On a seven-note scale these are the chord's root, third, fifth and octave.
    const int tones[4] = {c, c + 2, c + 4, c + 7};
    bass.push_back({b0, bpb >= 4 ? 1.8 : 1.5, c});
    // Bars of four or more beats get a second bass note on the third beat: the root in even bars,
    // the fifth in odd ones.
    if (bpb >= 4) bass.push_back({b0 + 2, 1.8, c + (bar % 2 ? 4 : 0)});
    const std::string& st = t_.accompStyle;
    if (st == "arp8") {
      // Indexes into tones, climbing to the octave and back. A three-beat bar uses just the first
      // six entries.
      const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
      for (int i = 0; i < bpb * 2; ++i) acc.push_back({b0 + i * 0.5, 0.45, tones[order[i % 8]]});
    } else if (st == "waltz") {
      // Chords start on the second beat, leaving the downbeat to the bass.
      for (int i = 1; i < bpb; ++i) {
        for (int k = 0; k < 3; ++k) acc.push_back({b0 + i, 0.6, tones[k + 1 > 3 ? 3 : k]});
      }
    } else if (st == "block") {
      for (int i = 0; i < bpb; i += 2) {
        for (int k = 0; k < 3; ++k) acc.push_back({b0 + i, 1.8, tones[k]});
      }
    } else if (st == "offbeat") {
      for (int i = 0; i < bpb; ++i) {
        for (int k = 0; k < 3; ++k) acc.push_back({b0 + i + 0.5, 0.3, tones[k]});
      }
    } else if (st == "pad") {
      for (int k = 0; k < 3; ++k) acc.push_back({b0, bpb - 0.1, tones[k]});
    } else {  // ostinato
      const int order[4] = {0, 2, 3, 2};
      for (int i = 0; i < bpb * 2; ++i) acc.push_back({b0 + i * 0.5, 0.4, tones[order[i % 4]]});
    }
  }
  Render(buf, t_.accomp, acc, 0, t_.accompStyle == "pad" ? 0.18f : 0.22f, -0.35f, 0.8);
  // The test is needed because Instruments::Note plays its marimba for a name it does not know,
  // rather than staying silent.
  if (!t_.bass.empty()) Render(buf, t_.bass, bass, -1, 0.4f, 0.0f, 0.9);
}

void Composer::Drums(SoundBuffer& buf) {
  for (const DrumLine& line : t_.drums) {
    if (line.steps.empty()) continue;
    // The steps divide the bar evenly: 16 steps in four beats last a quarter beat each. An 'x' is
    // a strong hit, an 'o' a soft one, and other characters are rests.
    const double stepBeats = static_cast<double>(t_.beatsPerBar) / line.steps.size();
    for (int bar = 0; bar < t_.bars; ++bar) {
      for (size_t s = 0; s < line.steps.size(); ++s) {
        const char c = line.steps[s];
        if (c != 'x' && c != 'o') continue;
        const double beat = bar * t_.beatsPerBar + s * stepBeats;
        buf.Mix(FrameOf(beat), inst_.Hit(line.hit, c == 'x' ? 0.9 : 0.5), 0.35f, line.hit == "shaker" ? 0.4f : 0.1f);
      }
    }
  }
}

SoundBuffer Composer::Compose() {
  SoundBuffer buf(Frames(), 2, rate_, t_.loop);
  const std::vector<Event> melody = Melody();
  Render(buf, t_.lead, melody, 0, 0.36f, 0.2f, 0.9);
  if (!t_.counter.empty()) {
    // The counter voice plays the motif a third below, a beat late, in every other pair of bars.
    std::vector<Event> counter;
    for (const Event& e : melody) {
      const int bar = static_cast<int>(e.beat / t_.beatsPerBar);
      // These are the bars Melody varies. In four-beat bars, a note at beat 9 lies in bar 2 and is
      // answered at beat 10.
      if ((bar / 2) % 2 == 1) counter.push_back({e.beat + 1, e.beats, e.degree - 2});
    }
    Render(buf, t_.counter, counter, 0, 0.2f, -0.5f, 0.7);
  }
  Accompany(buf);
  Drums(buf);
  return buf;
}

}  // namespace soundgen
