#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class Engine;

// The real-time frame loop, one iteration per RunFrame call, so a host that owns its own loop (a
// browser's animation callback) can drive it as well as the desktop's while loop. RunFrame says
// how long the host may wait before the next call.
//
// With the environment variable GLYPHORA_FRAME_LOG set to a file name, every frame appends a
// line "frame T CPU DRAWN PACED START" (T: steady-clock nanoseconds at the frame's end, CPU:
// nanoseconds of main-thread CPU the frame took, DRAWN: 1 when it presented a picture, PACED: 1
// when it followed the previous frame at the display rate rather than after a wait for input or
// a timer, START: steady-clock nanoseconds at its start), and the
// first presented frame of each scene a line "scene NAME T".
class FrameLoop {
 public:
  explicit FrameLoop(Engine& engine);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs one frame at steady-clock time `now` (seconds). Returns 0 when the next frame is due at
  // the display rate, or the number of seconds the host may sleep unless input arrives first.
  double RunFrame(double now);
  // Seconds between frames while something moves.
  double FramePeriod() const;

 private:
  struct FrameLogFile;

  void LogFrame(long long started, long long cpuNanoseconds, bool drawn);

  Engine& _engine;
  double _last = -1;
  bool _waited = false;  // the last frame told the host to wait
  std::string _loggedScene;
  std::unique_ptr<FrameLogFile> _log;
};

}  // namespace engine
