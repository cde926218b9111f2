/*
 * Takes events out in the order they were pushed; an empty queue leaves `event` untouched.
 */
#include "platform/headless/QueuedInputSource.h"

namespace platform {

bool QueuedInputSource::Poll(InputEvent& event) {
  if (_events.empty()) return false;
  event = _events.front();
  _events.pop_front();
  return true;
}

}  // namespace platform
