#pragma once
#include "platform/MessageWindow.h"

namespace platform {

// The desktop's message window (SDL's simple message box); it needs no SDL video set-up.
class SdlMessageWindow final : public MessageWindow {
 public:
  bool ShowError(const std::string& title, const std::string& text) override;
};

}  // namespace platform
