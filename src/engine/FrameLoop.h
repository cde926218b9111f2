#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class Engine;

// The real-time frame loop, one iteration per RunFrame call (or DrawFrame and Present), so a
// host that owns its own loop (a browser's animation callback) can drive it as well as the
// desktop's while loop. RunFrame and DrawFrame say how long the host may wait before the next
// frame. A host that paces its frames draws each frame ahead, for the time it is due, and
// presents it when it is due, so pictures follow each other evenly however long each took to
// draw.
//
// With the environment variable GLYPHORA_FRAME_LOG set to a file name, every frame appends a
// line "frame T CPU DRAWN PACED START SHOWN" (T: steady-clock nanoseconds at the frame's end,
// after its picture was presented, CPU: nanoseconds of main-thread CPU the frame took, DRAWN: 1
// when it presented a picture, PACED: 1 when it followed the previous frame at the display rate
// rather than after a wait for input or a timer, START: steady-clock nanoseconds at its start,
// SHOWN: steady-clock nanoseconds when its picture was handed to the display), and the first
// presented frame of each scene a line "scene NAME T".
class FrameLoop {
 public:
  explicit FrameLoop(Engine& engine);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs one frame at steady-clock time `now` (seconds): DrawFrame, then Present.
  double RunFrame(double now);
  // Runs one frame at `now` up to its picture. Returns 0 when the next frame is due at the
  // display rate, or the number of seconds the host may sleep unless input arrives first.
  double DrawFrame(double now);
  // Shows the picture the frame drew (nothing when it drew none); the frame ends here.
  void Present();
  // Seconds between frames while something moves.
  double FramePeriod() const;

 private:
  struct FrameLogFile;

  void LogFrame(long long shown);

  Engine& _engine;
  double _last = -1;
  bool _waited = false;  // the last frame told the host to wait for input or a timer
  bool _ambientWait = false;  // the last frame told the host to wait a backdrop animation's period
  bool _paced = false;   // the frame in the making followed the one before at the display rate
  long long _started = 0;  // the frame in the making: its start and the CPU used so far
  long long _cpu = 0;
  std::string _loggedScene;
  std::unique_ptr<FrameLogFile> _log;
};

}  // namespace engine
