#pragma once
#include "platform/Clipboard.h"

namespace platform {

// The desktop's clipboard through SDL (needs SDL's video part running, as in a window).
class SdlClipboard final : public Clipboard {
 public:
  std::string GetText() const override;
  bool SetText(const std::string& text) override;
};

}  // namespace platform
