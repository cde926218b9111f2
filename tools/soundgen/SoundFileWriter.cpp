/*
 * Writes a buffer to disk through libsndfile, reporting a failed open or an incomplete write on
 * stderr and by returning false.
 */
#include "SoundFileWriter.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>

namespace soundgen {

bool SoundFileWriter::Write(const SoundBuffer& buffer, const std::string& path, Format format, double quality) {
  std::error_code ec;
  // With an error code this does not throw; a folder that could not be made shows up as a failed
  // open.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  SF_INFO info{};
  info.samplerate = buffer.SampleRate();
  info.channels = buffer.Channels();
  info.format = format == Format::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (f == nullptr) {
    std::fprintf(stderr, "soundgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  // The quality must be set before the first samples are written. WAV ignores the argument.
  if (format == Format::OggVorbis) {
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  }
  const sf_count_t frames = static_cast<sf_count_t>(buffer.Frames());
  // Counts frames, not samples, so stereo needs no doubling.
  const sf_count_t written = sf_writef_float(f, buffer.Samples().data(), frames);
  sf_close(f);
  if (written != frames) {
    std::fprintf(stderr, "soundgen: short write to %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace soundgen
