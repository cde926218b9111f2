#pragma once
#include "platform/ShareService.h"

namespace platform {

// Sharing on the desktop: the picture file is already in the data folder, so sharing opens it
// with the desktop's default viewer (through the installed URL opener) when there is one; the
// game tells the player where the file is either way. There is no Instagram.
class DesktopShareService final : public ShareService {
 public:
  void ShareImage(const std::string& titleText, const std::string& linkUrl,
                  const std::filesystem::path& filePath) override;
  void PostToInstagram(const std::string& message, const std::filesystem::path& imagePath) override;
  bool IsInstagramInstalled() override { return false; }
  bool LeavesPictureAsFile() const override { return true; }
};

}  // namespace platform
