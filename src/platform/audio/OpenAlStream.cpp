/*
 * Decodes a sound file chunk by chunk and keeps the buffer queue of an OpenAL source supplied from
 * it. Open leaves the idle list empty, so Rewind has to run before Refill can queue anything. From
 * then on a buffer goes from the idle list to the queue and, once played, is refilled or becomes
 * idle again. No method here starts the source; that is left to the caller.
 */
#include "platform/audio/OpenAlStream.h"

#include <AL/al.h>
#include <sndfile.h>

#include <string>

#include "platform/Log.h"

namespace platform {

void OpenAlStream::SoundFileCloser::operator()(sf_private_tag* file) const { sf_close(file); }

std::unique_ptr<OpenAlStream> OpenAlStream::Open(const std::filesystem::path& file, unsigned source) {
  SF_INFO info{};
  std::unique_ptr<sf_private_tag, SoundFileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
  if (!sound || info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    LogWarning("audio: cannot stream " + file.string() + ": " + (sound ? "not mono or stereo" : sf_strerror(nullptr)));
    return nullptr;
  }
  auto stream = std::make_unique<OpenAlStream>(OpenKey{}, std::move(sound), source, info.channels, info.samplerate);
  // Clears any earlier error, so that the check below answers for alGenBuffers alone.
  alGetError();
  alGenBuffers(kBufferCount, stream->_buffers.data());
  if (alGetError() != AL_NO_ERROR) {
    // Zeros tell the destructor, which runs on this return, that there are no buffers to delete.
    stream->_buffers.fill(0);
    LogWarning("audio: no buffers to stream " + file.string());
    return nullptr;
  }
  return stream;
}

OpenAlStream::OpenAlStream(OpenKey, std::unique_ptr<sf_private_tag, SoundFileCloser> file, unsigned source,
                           int channels, int sampleRate)
    : _file(std::move(file)),
      _source(source),
      _channels(channels),
      _sampleRate(sampleRate),
      _chunk(static_cast<std::size_t>(kChunkFrames) * static_cast<std::size_t>(channels)) {}

OpenAlStream::~OpenAlStream() {
  alSourceStop(_source);
  alSourcei(_source, AL_BUFFER, 0);  // a stopped source lets go of its whole queue
  if (_buffers[0] != 0) alDeleteBuffers(kBufferCount, _buffers.data());
}

// Reads until the chunk is full, so a looping file shorter than a chunk is repeated within it.
// With 10000 frames, the first call takes 8192; the second takes the last 1808, rewinds and adds
// 6384 from the start.
bool OpenAlStream::Fill(unsigned buffer, bool loop) {
  sf_count_t filled = 0;
  bool rewound = false;
  while (filled < kChunkFrames) {
    const sf_count_t read = sf_readf_short(_file.get(), _chunk.data() + filled * _channels, kChunkFrames - filled);
    if (read > 0) {
      filled += read;
      rewound = false;
      continue;
    }
    // The end of the file: a loop goes on from the start within the same chunk; a file that gives
    // nothing right after going back to the start ends the stream.
    if (!loop || rewound || sf_seek(_file.get(), 0, SEEK_SET) < 0) break;
    rewound = true;
  }
  // A short last chunk is still played; only a call that gets no frames marks the end.
  if (filled == 0) {
    _atEnd = true;
    return false;
  }
  alBufferData(buffer, _channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, _chunk.data(),
               static_cast<ALsizei>(filled * _channels * static_cast<sf_count_t>(sizeof(std::int16_t))), _sampleRate);
  return true;
}

void OpenAlStream::Rewind(bool loop) {
  alSourceStop(_source);
  alSourcei(_source, AL_BUFFER, 0);
  sf_seek(_file.get(), 0, SEEK_SET);
  _atEnd = false;
  _idle.assign(_buffers.begin(), _buffers.end());
  // One chunk to start with (a start costs one chunk of decoding); Refill queues more as needed.
  QueueIdle(loop);
}

void OpenAlStream::QueueIdle(bool loop) {
  // At most one chunk per call, which spreads the decoding after a Rewind over several calls.
  if (_atEnd || _idle.empty() || Pending() >= kQueuedAhead) return;
  const unsigned buffer = _idle.back();
  if (!Fill(buffer, loop)) return;
  _idle.pop_back();
  alSourceQueueBuffers(_source, 1, &buffer);
}

bool OpenAlStream::Refill(bool loop) {
  ALint processed = 0;
  alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(_source, 1, &buffer);
    if (!_atEnd && Fill(buffer, loop)) {
      alSourceQueueBuffers(_source, 1, &buffer);
    } else {
      _idle.push_back(buffer);
    }
  }
  QueueIdle(loop);
  // Once the file is used up, this stays true until the source has played what is queued.
  return !_atEnd || Pending() > 0;
}

int OpenAlStream::Pending() const {
  ALint queued = 0;
  ALint processed = 0;
  alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
  return queued - processed;
}

}  // namespace platform
