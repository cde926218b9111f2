#pragma once
#include <string>

namespace platform {

// Hands a URL (a web page, a mailto: address) to the desktop's or phone's own handler. The game
// reaches the one installed with SetUrlOpener; with none installed it only logs the URL.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Asks the system to open `url`; false when the request could not be made.
  virtual bool Open(const std::string& url) = 0;
};

// The opener the game uses; null (the default) means none: OpenUrl then logs and does nothing.
void SetUrlOpener(UrlOpener* opener);
UrlOpener* CurrentUrlOpener();
// Opens `url` through the installed opener, or logs "OpenUrl: no URL opener: <url>".
bool OpenUrl(const std::string& url);

}  // namespace platform
