#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/RenderBackend.h"

namespace glyphora {

// The options of the desktop program.
struct CommandLine {
  std::filesystem::path dataDir;       // --data-dir: the store and every file the game writes
  std::filesystem::path assetDir;      // --assets: the built asset folder (default: beside the program)
  std::optional<std::uint64_t> seed;   // --seed N
  std::optional<platform::DateTime> date;  // --date YYYY-MM-DD
  std::optional<std::string> language; // --lang CODE
  platform::PlatformKind platform = platform::PlatformKind::Desktop;  // --platform
  int width = 450;                     // --size WxH
  int height = 800;
  bool sizeGiven = false;
  std::filesystem::path screenshot;    // --screenshot out.png
  std::filesystem::path script;        // --script FILE
  std::filesystem::path clipboardFile; // --clipboard-file FILE: a headless run's clipboard starts with its text
  bool headless = false;               // --headless
  platform::RendererChoice renderer = platform::RendererChoice::Auto;  // --renderer
  int autoplayGames = 0;               // --autoplay N
  std::string scene = "LogoScene";     // --scene NAME
  std::string serverUrl;               // --server URL: base address of the game-data server
  std::string supportAddress;          // --support-address ADDRESS: where the support mail goes (none by default)
  bool help = false;

  // Parses argv; on a bad option returns false with `error` set.
  static bool Parse(const std::vector<std::string>& args, CommandLine& options, std::string& error);
  static const char* Usage();
  // A plain mail address (local part, "@", domain of letters, digits, dots and hyphens) that can
  // go into a mailto: URL as it is.
  static bool IsMailAddress(std::string_view text);
};

}  // namespace glyphora
