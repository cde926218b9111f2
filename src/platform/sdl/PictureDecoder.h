#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/sdl/SdlHandles.h"

namespace platform {

// Decodes PNG files on a worker thread ahead of their first drawing, so the frame that first
// draws a picture only makes its texture. The worker starts with the first request; where the
// build has no threads (a browser without them) requests are ignored and pictures are decoded
// when drawn, as before. At most kHeld decoded pictures wait to be taken, the oldest let go first.
class PictureDecoder {
 public:
  static constexpr std::size_t kHeld = 8;

  PictureDecoder() = default;
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues `file` unless it is queued, being decoded or waiting to be taken.
  void Request(const std::filesystem::path& file);
  // The decoded pixels of `file` when it was requested: waits while the worker is decoding it
  // now, takes it out of the queue when the worker has not reached it. Null when it was not
  // requested, is still queued, or could not be decoded (the caller then decodes it itself and
  // reports why).
  SurfaceHandle Take(const std::filesystem::path& file);
  // Waits until every queued picture has been decoded.
  void Drain();

 private:
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;  // a request or the end
  std::condition_variable _doneOne;
  std::deque<std::filesystem::path> _queue;
  std::filesystem::path _current;  // being decoded (empty when none)
  std::list<std::pair<std::filesystem::path, SurfaceHandle>> _done;  // newest last
  bool _stopping = false;
  std::thread _worker;
};

}  // namespace platform
