#pragma once
#include "platform/MessageWindow.h"

namespace platform {

// The desktop's message window (SDL's simple message box); it needs no SDL video set-up. It is
// shown by a child process, so an ending signal (SIGTERM, SIGINT, SIGHUP) closes it and returns
// at once; TerminationSignals then reports the signal.
class SdlMessageWindow final : public MessageWindow {
 public:
  bool ShowError(const std::string& title, const std::string& text) override;
};

}  // namespace platform
