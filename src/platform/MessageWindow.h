#pragma once
#include <string>

namespace platform {

// A message the player must see before the program goes on (or ends): a small window of its
// own, outside any scene.
class MessageWindow {
 public:
  virtual ~MessageWindow() = default;
  // Shows the message and returns once the player has closed it; false when it could not be shown.
  virtual bool ShowError(const std::string& title, const std::string& text) = 0;
};

}  // namespace platform
