#pragma once

#include <string>

#include "SoundBuffer.h"

namespace soundgen {

// Writes buffers with libsndfile: 16-bit WAV, or Ogg Vorbis at a quality from 0 to 1.
class SoundFileWriter {
 public:
  enum class Format { Wav, OggVorbis };
  static constexpr double kMusicQuality = 0.45;

  // Creates the parent folders; false (with the reason on stderr) on failure.
  static bool Write(const SoundBuffer& buffer, const std::string& path, Format format,
                    double quality = kMusicQuality);
};

}  // namespace soundgen
