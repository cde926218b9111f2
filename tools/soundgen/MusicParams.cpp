/*
 * Reads the JSON settings into the caller's struct, keeping its current value for absent top-level
 * keys. Each track starts from defaults and is checked before it is appended; the first bad one
 * ends the load, with earlier tracks left in the output.
 */
#include "MusicParams.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace soundgen {

bool MusicParams::Load(const std::string& path, MusicParams& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  // The false turns exceptions off, so a syntax error comes back as a discarded value, tested
  // next.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "malformed JSON in " + path;
    return false;
  }
  out.sampleRate = j.value("sampleRate", out.sampleRate);
  out.targetRmsDb = j.value("targetRmsDb", out.targetRmsDb);
  out.ceilingDb = j.value("ceilingDb", out.ceilingDb);
  for (const auto& t : j.value("tracks", nlohmann::json::array())) {
    TrackParams p;
    p.name = t.value("name", "");
    p.loop = t.value("loop", true);
    // The default's type decides the type read: 0.0 keeps a length of 2.5, where a plain 0 would
    // cut it to 2.
    p.seconds = t.value("seconds", 0.0);
    p.bpm = t.value("bpm", p.bpm);
    p.beatsPerBar = t.value("beatsPerBar", p.beatsPerBar);
    p.bars = t.value("bars", p.bars);
    p.root = t.value("root", p.root);
    p.scale = t.value("scale", std::vector<int>{0, 2, 4, 5, 7, 9, 11});
    p.progression = t.value("progression", std::vector<int>{0});
    p.lead = t.value("lead", "marimba");
    p.accomp = t.value("accomp", "harp");
    p.accompStyle = t.value("accompStyle", "arp8");
    p.bass = t.value("bass", "bass");
    p.counter = t.value("counter", "");
    p.reverb = t.value("reverb", p.reverb);
    p.seed = t.value("seed", 1u);
    for (const auto& d : t.value("drums", nlohmann::json::array())) {
      p.drums.push_back({d.value("hit", ""), d.value("steps", "")});
    }
    // Drum lines are not checked here, and zero seconds is valid because it means whole bars.
    if (p.name.empty() || p.scale.empty() || p.progression.empty() || p.bpm <= 0 || p.bars <= 0 ||
        p.beatsPerBar <= 0) {
      error = path + ": a track needs a name, a scale, a progression and a positive tempo";
      return false;
    }
    out.tracks.push_back(p);
  }
  return true;
}

}  // namespace soundgen
