#pragma once
#include <array>
#include <string>

#include "ServiceTestSupport.h"

namespace glyphora::test {

// The music tracks in the order the game registers them (index = age, 8 = the balloon tune).
inline constexpr std::array<const char*, 9> kMusic{
    "Sounds/BGM/stone",  "Sounds/BGM/classic", "Sounds/BGM/medieval", "Sounds/BGM/industrial", "Sounds/BGM/global",
    "Sounds/BGM/space",  "Sounds/BGM/egypt",   "Sounds/BGM/china",    "Sounds/BGM/balloon"};

// An asset folder with short clips for every track, two effects and one undecodable file.
inline void WriteAudioAssets(const TempAssets& assets) {
  for (const char* track : kMusic) assets.Write(std::string(track) + ".wav", ToneWav(0.5f));
  assets.Write("Sounds/SFX/button.wav", ToneWav(0.1f));
  assets.Write("Sounds/SFX/score_up.wav", ToneWav(0.3f));
  assets.Write("Sounds/SFX/broken.wav", "RIFF this is not a sound");
}

}  // namespace glyphora::test
