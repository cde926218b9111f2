#pragma once
#include <string>

namespace platform {

enum class PlatformKind { Android, IPhone, Desktop };

// What the game knows of the device it runs on. Injected so tests can play any device.
struct DeviceInfo {
  PlatformKind platform = PlatformKind::Desktop;
  std::string language = "en";  // device language as a code ("en", "ko", "zh-TW", "pt-BR", ...)
  int screenWidth = 750;
  int screenHeight = 1334;
  std::string appVersion = "1.0.0";
  std::string model = "Desktop";
  std::string operatingSystem = "Linux";
};

}  // namespace platform
