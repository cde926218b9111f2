#pragma once
#include <deque>

#include "platform/InputEvent.h"
#include "platform/sdl/SdlInputSource.h"

namespace platform {

// Input in the browser: SDL's events from the canvas (pointer, touch, keys; Escape is the back
// key), plus what the page reports itself: the back gesture or button of the phone's browser,
// the page becoming hidden or visible (pause and resume) and a new canvas size. Paused and
// Resumed alternate: a second one in a row is not reported.
class WebInputSource final : public InputSource {
 public:
  WebInputSource();

  bool Poll(InputEvent& event) override;
  // The browser's loop must never block: waiting is the host's skipping of animation frames.
  void WaitForInput(double seconds) override {}
  // An event is waiting (from the page or in SDL's queue).
  bool HasInput() const;

  void PushBack();
  // True when the change is new (the caller then runs the game's pause at once).
  bool PushPaused(bool paused);
  void PushResized(int width, int height);

 private:
  SdlInputSource _sdl;
  std::deque<InputEvent> _pending;
  bool _paused = false;
};

}  // namespace platform
