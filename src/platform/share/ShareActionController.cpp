/*
 * Hands the title, link and picture path unchanged to the share service that is current at the
 * call.
 */
#include "platform/share/ShareActionController.h"

#include "platform/ShareService.h"

namespace platform {

void ShareActionController::ShareActionWithScreenShot(const std::string& titleText, const std::string& linkUrl,
                                                      const std::filesystem::path& filePath) {
  CurrentShareService().ShareImage(titleText, linkUrl, filePath);
}

}  // namespace platform
