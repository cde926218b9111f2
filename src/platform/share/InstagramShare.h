#pragma once
#include <filesystem>
#include <string>

namespace platform {

// The Instagram app as a share target, through the installed share service.
class InstagramShare {
 public:
  InstagramShare() = delete;

  static void PostToInstagram(const std::string& message, const std::filesystem::path& imagePath);
  static bool GetIsInstagramInstalled();
};

}  // namespace platform
