/*
 * Opens sound files through libsndfile, turns away those that cannot be played, and gives either
 * the header's figures or the samples as 16-bit integers. Both entry points share OpenPlayable for
 * the checks and their log lines, and a unique_ptr closes the handle on each way out.
 */
#include "platform/audio/DecodeClip.h"

#include <sndfile.h>

#include <memory>
#include <string>

#include "platform/Log.h"

namespace platform {
namespace {

struct SoundFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// Frames per read; a stereo chunk therefore holds 32768 samples.
constexpr sf_count_t kChunkFrames = 16384;

// Returns nullopt so that a caller can log and give up in one return statement.
std::nullopt_t Fail(const std::filesystem::path& file, const std::string& reason) {
  LogWarning("audio: cannot load clip " + file.string() + ": " + reason);
  return std::nullopt;
}

using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

// Opens a sound file the outputs can play (mono or stereo, with a sample rate); logs why not and
// gives nothing otherwise.
SoundFile OpenPlayable(const std::filesystem::path& file, SF_INFO& info) {
  SoundFile sound(sf_open(file.c_str(), SFM_READ, &info));
  // Without a handle, sf_strerror(nullptr) tells why the last open failed.
  if (!sound) {
    Fail(file, sf_strerror(nullptr));
  } else if (info.channels < 1 || info.channels > 2) {
    Fail(file, std::to_string(info.channels) + " channels (only mono and stereo are played)");
    sound.reset();
  } else if (info.samplerate <= 0) {
    Fail(file, "no sample rate");
    sound.reset();
  }
  return sound;
}

}  // namespace

std::optional<ClipInfo> ReadClipInfo(const std::filesystem::path& file) {
  SF_INFO info{};
  if (!OpenPlayable(file, info)) return std::nullopt;
  if (info.frames <= 0) return Fail(file, "no samples");
  return ClipInfo{info.channels, info.samplerate, static_cast<std::int64_t>(info.frames)};
}

std::optional<DecodedClip> DecodeClip(const std::filesystem::path& file) {
  SF_INFO info{};
  const SoundFile sound = OpenPlayable(file, info);
  if (!sound) return std::nullopt;

  DecodedClip clip;
  clip.channels = info.channels;
  clip.sampleRate = info.samplerate;
  // Read in chunks rather than trusting the frame count of the header.
  std::vector<std::int16_t> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
  for (;;) {
    // The count is in frames, not samples: 1000 stereo frames fill 2000 entries, hence the
    // multiplication by the channels below.
    const sf_count_t frames = sf_readf_short(sound.get(), chunk.data(), kChunkFrames);
    if (frames <= 0) break;
    clip.samples.insert(clip.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
  }
  // A read error ends the loop just as the end of the file does, so the two are told apart here,
  // and a partly decoded clip is dropped.
  if (sf_error(sound.get()) != SF_ERR_NO_ERROR) return Fail(file, sf_strerror(sound.get()));
  if (clip.samples.empty()) return Fail(file, "no samples");
  return clip;
}

}  // namespace platform
