/*
 * Generates sound files for audio tests by writing one computed sine to every channel.
 */
#pragma once
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

// Writes `seconds` of a 440 Hz sine at half scale in the given libsndfile format.
inline bool WriteSine(const std::filesystem::path& file, int format, int channels, int sampleRate, double seconds) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!sound) return false;
  // The product is cut to whole frames, so 0.25 s at 44100 Hz gives 11025, and 0 seconds gives a
  // file with no frames.
  const auto frames = static_cast<sf_count_t>(seconds * sampleRate);
  std::vector<float> samples(static_cast<std::size_t>(frames * channels));
  for (sf_count_t i = 0; i < frames; ++i) {
    const float value = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / sampleRate));
    // Samples are interleaved: frame 3 of a stereo file fills indices 6 and 7.
    for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(i * channels + c)] = value;
  }
  const bool written = sf_writef_float(sound, samples.data(), frames) == frames;
  // Closing comes first in the condition so that the handle is released even after a short write.
  return sf_close(sound) == 0 && written;
}
