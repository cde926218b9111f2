/*
 * Loads pictures on one background thread and hands them over by path. A path goes from _queue to
 * _current while it is loaded, and on to _done if that worked; a failed load leaves no entry, so
 * the path can be requested again. _mutex guards all of these and _stopping, and the worker lets
 * go of it while loading so that callers are not held up.
 */
#include "platform/sdl/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <system_error>

namespace platform {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

}  // namespace

PictureDecoder::~PictureDecoder() {
  {
    // Setting the flag under the lock keeps the worker from missing it between its test and its
    // sleep. A load under way is finished before the join returns; paths still queued are dropped.
    const std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
}

void PictureDecoder::Request(const std::filesystem::path& file) {
  if (!kHasThreads) return;
  {
    const std::lock_guard lock(_mutex);
    if (_stopping || file == _current || std::find(_queue.begin(), _queue.end(), file) != _queue.end() ||
        std::any_of(_done.begin(), _done.end(), [&](const auto& entry) { return entry.first == file; })) {
      return;
    }
    if (!_worker.joinable()) {
      try {
        // The new thread first waits for the lock held here, so it finds the path already queued.
        _worker = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        return;  // no thread to be had: pictures are decoded when drawn
      }
    }
    _queue.push_back(file);
  }
  _wake.notify_one();
}

SurfaceHandle PictureDecoder::Take(const std::filesystem::path& file) {
  std::unique_lock lock(_mutex);
  if (const auto queued = std::find(_queue.begin(), _queue.end(), file); queued != _queue.end()) {
    _queue.erase(queued);
    return nullptr;
  }
  _doneOne.wait(lock, [&] { return _current != file; });
  const auto done = std::find_if(_done.begin(), _done.end(), [&](const auto& entry) { return entry.first == file; });
  if (done == _done.end()) return nullptr;
  SurfaceHandle surface = std::move(done->second);
  _done.erase(done);
  return surface;
}

void PictureDecoder::Drain() {
  std::unique_lock lock(_mutex);
  _doneOne.wait(lock, [&] { return _queue.empty() && _current.empty(); });
}

void PictureDecoder::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
    if (_stopping) break;
    _current = std::move(_queue.front());
    _queue.pop_front();
    const std::filesystem::path file = _current;
    lock.unlock();
    SurfaceHandle surface(IMG_Load(file.c_str()));
    lock.lock();
    if (surface) {
      _done.emplace_back(file, std::move(surface));
      if (_done.size() > kHeld) _done.pop_front();
    }
    _current.clear();
    // Take and Drain wait on this one variable for different conditions, so all waiters are woken.
    _doneOne.notify_all();
  }
  // SDL keeps this thread's error text in memory of its own, let go only when asked.
  SDL_TLSCleanup();
}

}  // namespace platform
