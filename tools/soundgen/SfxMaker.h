#pragma once

#include <string>
#include <vector>

#include "Instruments.h"
#include "SoundBuffer.h"

namespace soundgen {

// The one-shot sound effects (and the looping score counter), designed in code.
class SfxMaker {
 public:
  explicit SfxMaker(int sampleRate) : rate_(sampleRate), inst_(sampleRate, 99) {}

  // Resource names under Sounds/SFX/, in the order they are made.
  static const std::vector<std::string>& Names();
  // The effect `name`; an unknown name gives a few milliseconds of silence.
  SoundBuffer Make(const std::string& name);

 private:
  SoundBuffer Buffer(double seconds, bool looping = false) const;
  void Add(SoundBuffer& b, double at, const std::vector<float>& s, float gain) const;
  double Hz(double midi) const { return Instruments::MidiToHz(midi); }

  int rate_;
  Instruments inst_;
};

}  // namespace soundgen
