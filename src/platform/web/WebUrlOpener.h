#pragma once
#include "platform/UrlOpener.h"

namespace platform {

// Opens web pages in a new browser tab and mailto: addresses through the browser's mail handler.
class WebUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace platform
