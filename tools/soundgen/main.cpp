// soundgen: makes the game's sound effects (WAV) and music (Ogg Vorbis) into an asset folder.
//
//   soundgen --params assets/sound --out BUILD/assets
//   soundgen --params assets/sound --out DIR --effects-ogg --music-quality Q
//       (the browser version's smaller download: effects in Ogg Vorbis too, music at quality Q,
//        0 to 1, instead of 0.45)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Composer.h"
#include "Mastering.h"
#include "MusicParams.h"
#include "Reverb.h"
#include "SfxMaker.h"
#include "SoundFileWriter.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: soundgen --params DIR --out DIR [--effects-ogg] [--music-quality Q]\n");
  return 2;
}

// A one-shot ends with a fade so it dies away instead of stopping.
void FadeOut(soundgen::SoundBuffer& b, double seconds) {
  const size_t frames = std::min(b.Frames(), static_cast<size_t>(seconds * b.SampleRate()));
  for (size_t i = 0; i < frames; ++i) {
    const double g = static_cast<double>(i) / frames;
    const size_t f = b.Frames() - 1 - i;
    for (int c = 0; c < b.Channels(); ++c) b.At(f, c) *= static_cast<float>(g * g);
  }
}

// Effects are short: a high quality costs few bytes.
constexpr double kEffectQuality = 0.6;

}  // namespace

int main(int argc, char** argv) {
  std::string params = "assets/sound";
  std::string out;
  bool effectsOgg = false;
  double musicQuality = soundgen::SoundFileWriter::kMusicQuality;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--params" && i + 1 < argc) {
      params = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--effects-ogg") {
      effectsOgg = true;
    } else if (arg == "--music-quality" && i + 1 < argc) {
      musicQuality = std::atof(argv[++i]);
      if (!(musicQuality >= 0.0 && musicQuality <= 1.0)) return Usage();
    } else {
      return Usage();
    }
  }
  if (out.empty()) return Usage();
  soundgen::MusicParams music;
  std::string error;
  if (!soundgen::MusicParams::Load(params + "/music.json", music, error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  const soundgen::Mastering master(music.targetRmsDb, music.ceilingDb);
  bool ok = true;
  soundgen::SfxMaker sfx(music.sampleRate);
  for (const std::string& name : soundgen::SfxMaker::Names()) {
    soundgen::SoundBuffer b = sfx.Make(name);
    const double rms = master.Apply(b);
    const std::string path = out + "/Sounds/SFX/" + name + (effectsOgg ? ".ogg" : ".wav");
    const auto format = effectsOgg ? soundgen::SoundFileWriter::Format::OggVorbis : soundgen::SoundFileWriter::Format::Wav;
    ok = soundgen::SoundFileWriter::Write(b, path, format, kEffectQuality) && ok;
    std::printf("soundgen: %-28s %6.2f s  rms %6.1f dBFS  peak %6.1f dBFS\n", ("SFX/" + name).c_str(),
                static_cast<double>(b.Frames()) / b.SampleRate(), rms, 20 * std::log10(soundgen::Mastering::Peak(b)));
  }
  // Tracks are independent: compose them on their own threads, then report in order.
  std::vector<std::string> reports(music.tracks.size());
  std::vector<char> written(music.tracks.size(), 0);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < music.tracks.size(); ++i) {
    workers.emplace_back([&, i]() {
      const soundgen::TrackParams& track = music.tracks[i];
      soundgen::Composer composer(track, music.sampleRate);
      soundgen::SoundBuffer b = composer.Compose();
      soundgen::Reverb(0.6, track.reverb).Apply(b);
      if (!track.loop) FadeOut(b, 3.0);
      const double rms = master.Apply(b);
      const std::string path = out + "/Sounds/BGM/" + track.name + ".ogg";
      written[i] = soundgen::SoundFileWriter::Write(b, path, soundgen::SoundFileWriter::Format::OggVorbis, musicQuality);
      char line[160];
      std::snprintf(line, sizeof line, "soundgen: %-28s %6.2f s  rms %6.1f dBFS  peak %6.1f dBFS",
                    ("BGM/" + track.name).c_str(), static_cast<double>(b.Frames()) / b.SampleRate(), rms,
                    20 * std::log10(soundgen::Mastering::Peak(b)));
      reports[i] = line;
    });
  }
  for (std::thread& w : workers) w.join();
  for (size_t i = 0; i < reports.size(); ++i) {
    std::printf("%s\n", reports[i].c_str());
    ok = ok && written[i];
  }
  return ok ? 0 : 1;
}
