/*
 * Forwards both Instagram calls to whichever share service is current at that moment and keeps no
 * state of its own.
 */
#include "platform/share/InstagramShare.h"

#include "platform/ShareService.h"

namespace platform {

void InstagramShare::PostToInstagram(const std::string& message, const std::filesystem::path& imagePath) {
  CurrentShareService().PostToInstagram(message, imagePath);
}

bool InstagramShare::GetIsInstagramInstalled() { return CurrentShareService().IsInstagramInstalled(); }

}  // namespace platform
