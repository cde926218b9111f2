#pragma once

#include <random>

#include "Instruments.h"
#include "MusicParams.h"
#include "SoundBuffer.h"

namespace soundgen {

// Writes a short piece from a track's parameters: a two-bar motif repeated and varied over the
// chord progression for the lead, an accompaniment pattern, a bass on the chord roots and the
// drum lines. Loops are a whole number of bars; every note's tail wraps to the start.
class Composer {
 public:
  Composer(const TrackParams& track, int sampleRate);

  SoundBuffer Compose();
  // Length of the piece in frames (whole bars for a loop, the given seconds for a one-shot).
  size_t Frames() const;

 private:
  struct Event {
    double beat;   // start, in beats from the top
    double beats;  // held length
    int degree;    // scale degree relative to the tonic
  };

  int Midi(int degree) const;
  std::vector<Event> Melody();
  void Render(SoundBuffer& buf, const std::string& inst, const std::vector<Event>& events, int octave, float gain,
              float pan, double velocity);
  void Accompany(SoundBuffer& buf);
  void Drums(SoundBuffer& buf);
  // Loops start a few milliseconds before the first downbeat, so the loop point falls in the
  // tail of the last bar rather than on an attack: the level is the same on both sides of it.
  long FrameOf(double beat) const { return static_cast<long>(beat * framesPerBeat_) + leadIn_; }

  const TrackParams& t_;
  int rate_;
  double framesPerBeat_;
  long leadIn_;
  Instruments inst_;
  std::mt19937 rng_;
};

}  // namespace soundgen
