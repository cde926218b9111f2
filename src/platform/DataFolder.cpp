#include "platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

constexpr const char* kFolderName = "glyphora";

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  std::error_code error;
  return std::filesystem::current_path(error);
}

}  // namespace

std::filesystem::path DataFolder() {
  // Relative values of XDG_DATA_HOME are invalid and ignored, as the base directory rules say.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && std::filesystem::path(dataHome).is_absolute()) {
    return std::filesystem::path(dataHome) / kFolderName;
  }
  return HomeFolder() / ".local" / "share" / kFolderName;
}

}  // namespace platform
