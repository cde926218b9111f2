#pragma once

#include "SoundBuffer.h"

namespace soundgen {

// A small Schroeder room (four damped combs, two all-passes per channel). For a looping
// buffer the loop is run through the room three times and the last pass kept, so the tail of
// the end rings on into the start exactly as it would in an endless repeat.
class Reverb {
 public:
  Reverb(double roomSize, double wet) : roomSize_(roomSize), wet_(wet) {}

  void Apply(SoundBuffer& buffer) const;

 private:
  double roomSize_;
  double wet_;
};

}  // namespace soundgen
