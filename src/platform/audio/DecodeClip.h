#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// A sound decoded to interleaved 16-bit samples, one or two channels.
struct DecodedClip {
  std::vector<std::int16_t> samples;
  int channels = 0;
  int sampleRate = 0;

  std::int64_t Frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
  float Seconds() const { return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

// What a sound file's header says: channels, rate and length, without decoding the samples.
struct ClipInfo {
  int channels = 0;
  int sampleRate = 0;
  std::int64_t frames = 0;

  float Seconds() const { return sampleRate > 0 ? static_cast<float>(frames) / static_cast<float>(sampleRate) : 0.0f; }
};

// Reads the header of a WAV or OGG Vorbis file. Logs the path and the reason and returns nothing
// when the file is missing, unreadable, empty or has more than two channels.
std::optional<ClipInfo> ReadClipInfo(const std::filesystem::path& file);

// Decodes a WAV or OGG Vorbis file (anything libsndfile reads). Logs the path and the reason and
// returns nothing when the file is missing, undecodable, empty or has more than two channels.
std::optional<DecodedClip> DecodeClip(const std::filesystem::path& file);

}  // namespace platform
