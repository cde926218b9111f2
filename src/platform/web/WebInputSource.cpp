/*
 * Merges two event streams into one Poll: events pushed by the page wait in a queue that is
 * emptied before SDL is asked. Pause changes do not enter that queue; PushPaused only tells the
 * caller whether the state flipped.
 */
#include "platform/web/WebInputSource.h"

#include <SDL.h>

namespace platform {

// Focus comes and goes with the browser's own panels; only the page's visibility pauses.
WebInputSource::WebInputSource() : _sdl(FocusPause::Ignore) {}

bool WebInputSource::Poll(InputEvent& event) {
  if (!_pending.empty()) {
    event = _pending.front();
    _pending.pop_front();
    return true;
  }
  return _sdl.Poll(event);
}

bool WebInputSource::HasInput() const {
  // Looks at SDL's queue without removing anything, so a later Poll still gets the event.
  return !_pending.empty() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

// Queues a whole key press, down and then up, so the key does not stay held.
void WebInputSource::PushBack() {
  InputEvent down;
  down.type = InputEvent::Type::KeyDown;
  down.key = Key::Back;
  InputEvent up = down;
  up.type = InputEvent::Type::KeyUp;
  _pending.push_back(down);
  _pending.push_back(up);
}

bool WebInputSource::PushPaused(bool paused) {
  // The state starts as not paused, so a first call with false reports nothing new.
  if (paused == _paused) return false;
  _paused = paused;
  return true;
}

void WebInputSource::PushResized(int width, int height) {
  InputEvent resized;
  resized.type = InputEvent::Type::Resized;
  resized.width = width;
  resized.height = height;
  _pending.push_back(resized);
}

}  // namespace platform
