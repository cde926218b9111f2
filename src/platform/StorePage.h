#pragma once
#include <optional>
#include <string>

#include "platform/DeviceInfo.h"

namespace platform {

// The game's page in the app store of each phone platform, where the player updates or rates it.
inline constexpr const char* kAndroidStorePage = "https://play.google.com/store/apps/details?id=com.quennet.glyphora";
inline constexpr const char* kIPhoneStorePage = "https://apps.apple.com/app/glyphora/id0";

// The store page of the game on `platform`: the Android store's details page on Android, the
// iPhone store's page on iPhone, none on the desktop (it is not installed from a phone store, so
// the game offers no store link there).
std::optional<std::string> StorePageUrl(PlatformKind platform);

}  // namespace platform
