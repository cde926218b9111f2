#pragma once
#include <filesystem>
#include <string>

namespace platform {

// Hands a picture file to the phone's or desktop's share functions: the system's general share
// and the Instagram app. Phone builds install their own form with SetShareService; without one
// the game uses the desktop form (DesktopShareService).
class ShareService {
 public:
  virtual ~ShareService() = default;

  // The system's share function with a title, a text and an image file.
  virtual void ShareImage(const std::string& titleText, const std::string& linkUrl,
                          const std::filesystem::path& filePath) = 0;
  // Hands an image file to the Instagram app.
  virtual void PostToInstagram(const std::string& message, const std::filesystem::path& imagePath) = 0;
  // Whether the Instagram app is installed.
  virtual bool IsInstagramInstalled() = 0;
  // True when sharing leaves the picture as a file and may show nothing of its own (no share
  // sheet): the game then tells the player where the file is.
  virtual bool LeavesPictureAsFile() const { return false; }
};

// The service the game uses; null restores the desktop form.
void SetShareService(ShareService* service);
ShareService& CurrentShareService();

}  // namespace platform
