#pragma once
#include <filesystem>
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
  // The application's persistent data folder (the store and the files the game writes); empty
  // when the game was given none.
  std::filesystem::path dataFolder;
};

}  // namespace platform
