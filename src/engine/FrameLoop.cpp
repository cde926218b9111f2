#include "engine/FrameLoop.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/Engine.h"

namespace engine {
namespace {

// The longest step the game sees in one frame: after a stall (a dragged window, a slow disk)
// animations jump at most this far.
constexpr double kLongestFrame = 0.1;
// The longest sleep while nothing moves: conditions some routines wait for, answers of web
// requests and labels that components refresh themselves are looked at this often.
constexpr double kLongestSleep = 0.1;

long long ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct FrameLoop::FrameLogFile {
  std::FILE* file = nullptr;
  ~FrameLogFile() {
    if (file != nullptr) std::fclose(file);
  }
};

FrameLoop::FrameLoop(Engine& engine) : _engine(engine) {
  if (const char* path = std::getenv("GLYPHORA_FRAME_LOG"); path != nullptr && *path != '\0') {
    _log = std::make_unique<FrameLogFile>();
    _log->file = std::fopen(path, "w");
  }
}

FrameLoop::~FrameLoop() = default;

double FrameLoop::FramePeriod() const {
  const int rate = _engine.GetTime().TargetFrameRate();
  return 1.0 / (rate > 0 ? rate : 60);
}

double FrameLoop::RunFrame(double now) {
  const double idle = DrawFrame(now);
  Present();
  return idle;
}

double FrameLoop::DrawFrame(double now) {
  const long long cpuBefore = _log ? ThreadCpuNanoseconds() : 0;
  _started = _log ? SteadyNanoseconds() : 0;
  const double period = FramePeriod();
  double step = period;
  if (_last >= 0) {
    const double elapsed = now - _last;
    if (_waited) {
      // Nothing moved while the loop slept: timers catch up at once, and whatever this frame
      // starts (a key's move) begins with an ordinary frame step.
      step = std::min(elapsed, period);
      _engine.SkipTime(elapsed - step);
    } else {
      step = std::min(elapsed, kLongestFrame);
    }
  }
  _last = now;
  _engine.DrawFrame(static_cast<float>(step));
  const double idle = _engine.IdleTime(kLongestSleep);
  // A frame after a backdrop animation's short sleep moves it on by the whole time slept; it is
  // not counted as following at the display rate.
  _paced = !_waited && !_ambientWait;
  _ambientWait = idle > 0 && _engine.AmbientOnly();
  _waited = idle > 0 && !_ambientWait;
  if (_log) _cpu = ThreadCpuNanoseconds() - cpuBefore;
  return idle;
}

void FrameLoop::Present() {
  const long long cpuBefore = _log ? ThreadCpuNanoseconds() : 0;
  const long long shown = _log ? SteadyNanoseconds() : 0;
  _engine.PresentFrame();
  if (!_log) return;
  _cpu += ThreadCpuNanoseconds() - cpuBefore;
  LogFrame(shown);
}

void FrameLoop::LogFrame(long long shown) {
  if (_log->file == nullptr) return;
  const long long t = SteadyNanoseconds();
  const bool drawn = _engine.LastFrameDrawn();
  std::fprintf(_log->file, "frame %lld %lld %d %d %lld %lld\n", t, _cpu, drawn ? 1 : 0, _paced ? 1 : 0, _started,
               shown);
  if (drawn && _engine.ActiveScene() != _loggedScene) {
    _loggedScene = _engine.ActiveScene();
    std::fprintf(_log->file, "scene %s %lld\n", _loggedScene.c_str(), t);
    std::fflush(_log->file);
  }
}

}  // namespace engine
