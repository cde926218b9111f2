#pragma once

#include <string>
#include <vector>

namespace soundgen {

// One drum line: a hit name and a step pattern ('x' loud, 'o' soft, '.' rest), one character
// per sixteenth of a bar.
struct DrumLine {
  std::string hit;
  std::string steps;
};

// A music track, read from assets/sound/music.json.
struct TrackParams {
  std::string name;           // resource name under Sounds/BGM/
  bool loop = true;           // loops are wrapped seamlessly; a one-shot fades out
  double seconds = 0;         // one-shot length (0: whole bars)
  double bpm = 100;
  int beatsPerBar = 4;
  int bars = 8;
  int root = 60;              // MIDI note of the key's tonic
  std::vector<int> scale;     // semitone steps of the mode
  std::vector<int> progression;  // chord root (scale degree) per bar, repeated
  std::string lead;
  std::string accomp;
  std::string accompStyle;    // "arp8", "waltz", "block", "offbeat", "pad", "ostinato"
  std::string bass;
  std::string counter;        // optional second voice that answers the lead
  std::vector<DrumLine> drums;
  double reverb = 0.25;
  unsigned seed = 1;
};

struct MusicParams {
  int sampleRate = 44100;
  double targetRmsDb = -18;
  double ceilingDb = -1;
  std::vector<TrackParams> tracks;

  static bool Load(const std::string& path, MusicParams& out, std::string& error);
};

}  // namespace soundgen
