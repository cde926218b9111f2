#pragma once

#include <string>

#include "SoundBuffer.h"

namespace soundgen {

// Writes buffers with libsndfile: 16-bit WAV for effects, Ogg Vorbis for music.
class SoundFileWriter {
 public:
  enum class Format { Wav, OggVorbis };

  // Creates the parent folders; false (with the reason on stderr) on failure.
  static bool Write(const SoundBuffer& buffer, const std::string& path, Format format);
};

}  // namespace soundgen
