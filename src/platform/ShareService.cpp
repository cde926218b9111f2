/*
 * Keeps one process-wide pointer to the installed share service, which it does not own, and falls
 * back to a static desktop one.
 */
#include "platform/ShareService.h"

#include "platform/share/DesktopShareService.h"

namespace platform {

namespace {
ShareService* g_service = nullptr;
}  // namespace

void SetShareService(ShareService* service) { g_service = service; }

ShareService& CurrentShareService() {
  static DesktopShareService desktop;
  return g_service != nullptr ? *g_service : desktop;
}

}  // namespace platform
