/*
 * Maps a platform to its fixed store address; the desktop leaves the switch and yields no value.
 */
#include "platform/StorePage.h"

namespace platform {

std::optional<std::string> StorePageUrl(PlatformKind platform) {
  switch (platform) {
    case PlatformKind::Android:
      return kAndroidStorePage;
    case PlatformKind::IPhone:
      return kIPhoneStorePage;
    case PlatformKind::Desktop:
      break;
  }
  return std::nullopt;
}

}  // namespace platform
