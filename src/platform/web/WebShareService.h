#pragma once
#include "platform/ShareService.h"

namespace platform {

// Sharing in a phone browser: the picture goes to the Web Share API as a PNG file where the
// browser can share files, and is downloaded otherwise. There is no Instagram app to reach from a
// page: posting there shares the same way.
class WebShareService final : public ShareService {
 public:
  void ShareImage(const std::string& titleText, const std::string& linkUrl,
                  const std::filesystem::path& filePath) override;
  void PostToInstagram(const std::string& message, const std::filesystem::path& imagePath) override;
  bool IsInstagramInstalled() override { return false; }
};

}  // namespace platform
