/*
 * Shares a picture by opening its file URL through OpenUrl, after checking that it is a regular
 * file. Title, link and message are ignored, and posting to Instagram only logs a warning.
 */
#include "platform/share/DesktopShareService.h"

#include <system_error>

#include "platform/Log.h"
#include "platform/UrlOpener.h"

namespace platform {
namespace {

// A file URL for a local path; bytes other than letters, digits, "/" and "-._~" are escaped.
std::string FileUrl(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned bytes keep c >> 4 within 0 to 15 for non-ASCII characters too. A space, 0x20, becomes
  // "%20".
  for (const unsigned char c : path.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0x0F];
    }
  }
  return url;
}

}  // namespace

void DesktopShareService::ShareImage(const std::string&, const std::string&, const std::filesystem::path& filePath) {
  std::error_code error;
  // With an error code a failed check gives false instead of throwing.
  const bool exists = std::filesystem::is_regular_file(filePath, error);
  LogInfo(std::string("File exist : ") + (exists ? "true" : "false"));
  if (!exists) {
    LogWarning("share: no picture to show at " + filePath.string());
    return;
  }
  OpenUrl(FileUrl(std::filesystem::absolute(filePath, error)));
}

void DesktopShareService::PostToInstagram(const std::string&, const std::filesystem::path& imagePath) {
  LogWarning("share: Instagram is not available on the desktop; the picture stays at " + imagePath.string());
}

}  // namespace platform
