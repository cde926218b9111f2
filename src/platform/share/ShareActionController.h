#pragma once
#include <filesystem>
#include <string>

namespace platform {

// The system's general share function, through the installed share service.
class ShareActionController {
 public:
  ShareActionController() = delete;

  static void ShareActionWithScreenShot(const std::string& titleText, const std::string& linkUrl,
                                        const std::filesystem::path& filePath);
};

}  // namespace platform
