#include "platform/web/WebUrlOpener.h"

#include "platform/Log.h"

extern "C" {
// Defined in glyphora_web.js; 0 when the browser refused (a blocked pop-up).
int glyphora_page_open_url(const char* url);
}

namespace platform {

bool WebUrlOpener::Open(const std::string& url) {
  const bool isWeb = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  if (!isWeb) {
    LogWarning("OpenUrl: not a web or mail address: " + url);
    return false;
  }
  if (glyphora_page_open_url(url.c_str()) == 0) {
    LogWarning("OpenUrl: the browser did not open " + url);
    return false;
  }
  return true;
}

}  // namespace platform
