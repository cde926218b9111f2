#include "SfxMaker.h"

#include <cmath>

namespace soundgen {

const std::vector<std::string>& SfxMaker::Names() {
  static const std::vector<std::string> kNames = {"button", "Button",   "UI_Button",    "popup",      "move",
                                                  "match",  "makewonder", "rewind_short", "broom", "stick",
                                                  "5sec_fx_bg", "score_up"};
  return kNames;
}

SoundBuffer SfxMaker::Buffer(double seconds, bool looping) const {
  return SoundBuffer(static_cast<size_t>(seconds * rate_), 1, rate_, looping);
}

void SfxMaker::Add(SoundBuffer& b, double at, const std::vector<float>& s, float gain) const {
  b.Mix(static_cast<long>(at * rate_), s, gain);
}

SoundBuffer SfxMaker::Make(const std::string& name) {
  if (name == "button") {
    // A soft, round pop.
    SoundBuffer b = Buffer(0.12);
    Add(b, 0, inst_.Sweep(920, 560, 0.1, 0.002, 0.03), 0.8f);
    Add(b, 0, inst_.Noise(0.02, 2000, 7000, 0.0005, 0.004), 0.2f);
    return b;
  }
  if (name == "Button") {
    // The tab click: a wooden double tick.
    SoundBuffer b = Buffer(0.16);
    Add(b, 0, inst_.Hit("woodblock", 0.9), 0.8f);
    Add(b, 0.05, inst_.Sweep(1500, 1400, 0.08, 0.0005, 0.015), 0.6f);
    return b;
  }
  if (name == "UI_Button") {
    // Collecting a reward: two bright chimes.
    SoundBuffer b = Buffer(0.7);
    Add(b, 0, inst_.Bell(Hz(88), 0.5, 3.0, 1.2), 0.5f);
    Add(b, 0.08, inst_.Bell(Hz(95), 0.55, 3.0, 1.2), 0.5f);
    return b;
  }
  if (name == "popup") {
    // A bubble rising as a panel opens.
    SoundBuffer b = Buffer(0.28);
    Add(b, 0, inst_.Sweep(330, 990, 0.2, 0.02, 0.12), 0.7f);
    Add(b, 0.12, inst_.Bell(Hz(93), 0.15, 2.0, 0.8), 0.25f);
    return b;
  }
  if (name == "move") {
    // A short whoosh.
    SoundBuffer b = Buffer(0.25);
    std::vector<float> w = inst_.Noise(0.22, 500, 2600, 0.06, 0.07);
    Add(b, 0, w, 0.8f);
    Add(b, 0, inst_.Sweep(200, 130, 0.12, 0.02, 0.05), 0.2f);
    return b;
  }
  if (name == "match") {
    // Two buildings become one: a thump and a rising two-note ding.
    SoundBuffer b = Buffer(0.6);
    Add(b, 0, inst_.Sweep(180, 90, 0.12, 0.002, 0.05), 0.5f);
    Add(b, 0.0, inst_.Note("marimba", Hz(84), 0.1, 0.9), 0.55f);
    Add(b, 0.07, inst_.Note("marimba", Hz(91), 0.2, 0.9), 0.55f);
    return b;
  }
  if (name == "makewonder") {
    // A fanfare arpeggio with bells and a shimmer on top.
    SoundBuffer b = Buffer(3.0);
    const int notes[5] = {60, 64, 67, 72, 76};
    for (int i = 0; i < 5; ++i) {
      const double at = i * 0.12;
      const double len = i == 4 ? 1.4 : 0.5;
      Add(b, at, inst_.Note("brass", Hz(notes[i]), len, 0.8), 0.28f);
      Add(b, at, inst_.Note("bell", Hz(notes[i] + 12), len, 0.5), 0.12f);
    }
    for (int k : {60, 64, 67}) Add(b, 0.6, inst_.Note("pad", Hz(k), 1.6, 0.7), 0.12f);
    for (int i = 0; i < 10; ++i) Add(b, 0.6 + i * 0.09, inst_.Bell(Hz(96 + (i * 5) % 12), 0.3, 3.5, 1.0), 0.06f);
    Add(b, 0, inst_.Hit("gong", 0.6), 0.25f);
    return b;
  }
  if (name == "rewind_short") {
    // A tape whirring backwards: falling chirps over a reversed whoosh.
    SoundBuffer b = Buffer(0.55);
    std::vector<float> w = inst_.Noise(0.5, 600, 4000, 0.4, 10.0);
    Add(b, 0, w, 0.35f);
    for (int i = 0; i < 5; ++i) Add(b, i * 0.09, inst_.Sweep(1400 - i * 150, 700 - i * 80, 0.08, 0.003, 0.04), 0.4f);
    return b;
  }
  if (name == "broom") {
    // Three sweeps of a broom.
    SoundBuffer b = Buffer(0.75);
    for (int i = 0; i < 3; ++i) Add(b, i * 0.2, inst_.Noise(0.22, 1500 + i * 300, 7000, 0.06, 0.06), 0.6f);
    return b;
  }
  if (name == "stick") {
    // The magic wand: a quick rising sparkle.
    SoundBuffer b = Buffer(0.9);
    const int notes[6] = {79, 83, 86, 88, 91, 95};
    for (int i = 0; i < 6; ++i) Add(b, i * 0.05, inst_.Bell(Hz(notes[i]), 0.35, 3.5, 1.4), 0.3f);
    Add(b, 0, inst_.Noise(0.5, 6000, 14000, 0.05, 0.15), 0.08f);
    return b;
  }
  if (name == "5sec_fx_bg") {
    // The result screen: a warm chord swelling, twinkles, a gentle fade after five seconds.
    SoundBuffer b = Buffer(5.2);
    for (int k : {48, 55, 60, 64, 67}) Add(b, 0, inst_.Note("pad", Hz(k), 4.0, 0.7), 0.12f);
    const int tw[8] = {84, 88, 91, 96, 91, 88, 93, 96};
    for (int i = 0; i < 16; ++i) Add(b, 0.2 + i * 0.28, inst_.Note("musicbox", Hz(tw[i % 8]), 0.2, 0.6), 0.12f);
    std::vector<float>& s = b.Samples();
    const size_t fade = static_cast<size_t>(1.2 * rate_);
    for (size_t i = 0; i < fade && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
    return b;
  }
  if (name == "score_up") {
    // The count-up: a looping ripple of coin blips, sixteen per second, wrapped to loop.
    SoundBuffer b = Buffer(0.5, true);
    const int notes[8] = {84, 88, 91, 88, 86, 89, 93, 89};
    for (int i = 0; i < 8; ++i) Add(b, i * 0.0625, inst_.Sweep(Hz(notes[i]), Hz(notes[i]) * 1.05, 0.09, 0.002, 0.025), 0.5f);
    return b;
  }
  return Buffer(0.01);
}

}  // namespace soundgen
