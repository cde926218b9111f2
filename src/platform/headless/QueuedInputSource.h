#pragma once
#include <cstddef>
#include <deque>

#include "platform/InputEvent.h"

namespace platform {

// Input pushed by tests and scripts, handed out first in, first out.
class QueuedInputSource final : public InputSource {
 public:
  bool Poll(InputEvent& event) override;

  void Push(const InputEvent& event) { _events.push_back(event); }
  std::size_t Pending() const { return _events.size(); }
  void Clear() { _events.clear(); }

 private:
  std::deque<InputEvent> _events;
};

}  // namespace platform
