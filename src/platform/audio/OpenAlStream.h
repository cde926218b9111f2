#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct sf_private_tag;

namespace platform {

// A long sound (music) played from its file: decoded a chunk at a time into a few OpenAL buffers
// queued on one source, instead of being held whole as samples. The owner calls Refill every
// frame; at the end of the file the stream starts over when it loops and otherwise plays out.
class OpenAlStream {
 public:
  static constexpr int kBufferCount = 4;
  static constexpr int kChunkFrames = 8192;  // about 0.19 s at 44.1 kHz
  static constexpr int kQueuedAhead = 3;     // chunks kept queued: about 0.56 s

  // Opens the file for `source`; null (and logged) when it cannot be read.
  static std::unique_ptr<OpenAlStream> Open(const std::filesystem::path& file, unsigned source);
  ~OpenAlStream();  // stops the source and takes the buffers off it
  OpenAlStream(const OpenAlStream&) = delete;
  OpenAlStream& operator=(const OpenAlStream&) = delete;

  // Stops the source, goes back to the start of the file and queues the first chunk.
  void Rewind(bool loop);
  // Refills the buffers the source has played and queues them again, and one more when fewer
  // than kQueuedAhead are queued. Returns false once the file has played out (not looping, everything queued played).
  bool Refill(bool loop);
  // Buffers still queued on the source and not yet played.
  int Pending() const;
  // Everything of a file that does not loop has been queued.
  bool AtEnd() const { return _atEnd; }

  struct SoundFileCloser {
    void operator()(sf_private_tag* file) const;
  };
  struct OpenKey {
    explicit OpenKey() = default;
  };
  OpenAlStream(OpenKey, std::unique_ptr<sf_private_tag, SoundFileCloser> file, unsigned source, int channels,
               int sampleRate);

 private:
  // Decodes the next chunk into `buffer`; false at the end of a file that does not loop.
  bool Fill(unsigned buffer, bool loop);
  // Fills and queues one buffer that is not on the source.
  void QueueIdle(bool loop);

  std::unique_ptr<sf_private_tag, SoundFileCloser> _file;
  unsigned _source;
  int _channels;
  int _sampleRate;
  std::array<unsigned, kBufferCount> _buffers{};
  std::vector<unsigned> _idle;  // buffers not queued on the source
  std::vector<std::int16_t> _chunk;
  bool _atEnd = false;
};

}  // namespace platform
