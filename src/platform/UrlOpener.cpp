/*
 * Forwards a URL to the installed opener, a plain pointer never deleted here, and answers both a
 * missing opener and a refused request with a log line and false.
 */
#include "platform/UrlOpener.h"

#include "platform/Log.h"

namespace platform {

namespace {
UrlOpener* g_opener = nullptr;
}  // namespace

void SetUrlOpener(UrlOpener* opener) { g_opener = opener; }

UrlOpener* CurrentUrlOpener() { return g_opener; }

bool OpenUrl(const std::string& url) {
  if (g_opener == nullptr) {
    LogInfo("OpenUrl: no URL opener: " + url);
    return false;
  }
  const bool opened = g_opener->Open(url);
  if (!opened) LogWarning("OpenUrl: the URL could not be handed on: " + url);
  return opened;
}

}  // namespace platform
