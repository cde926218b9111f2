#pragma once

#include "SoundBuffer.h"

namespace soundgen {

// Brings a sound to a common loudness: scales it to a target RMS (measured over its audible
// part, so a short click is not judged by its trailing silence) and keeps every peak below
// the ceiling with a soft, memoryless limiter (which cannot break a loop's continuity).
class Mastering {
 public:
  Mastering(double targetRmsDb, double ceilingDb) : targetRmsDb_(targetRmsDb), ceilingDb_(ceilingDb) {}

  // Returns the RMS reached, in dBFS.
  double Apply(SoundBuffer& buffer) const;
  static double ActiveRms(const SoundBuffer& buffer);
  static double Peak(const SoundBuffer& buffer);

 private:
  double targetRmsDb_;
  double ceilingDb_;
};

}  // namespace soundgen
