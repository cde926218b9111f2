#pragma once
#include <filesystem>
#include <memory>

#include "platform/lock/DataFolderLock.h"

namespace glyphora {

// Takes the data folder's lock for this run. When another instance holds it, says so in the log
// and (with `showWindow`) in a message window, and returns null: the caller ends without writing
// anything. A folder where no lock file can be made is used without a lock (logged).
struct DataFolderGuard {
  std::unique_ptr<platform::DataFolderLock> lock;
  bool mayRun = false;
};
DataFolderGuard GuardDataFolder(const std::filesystem::path& dataDir, bool showWindow);

}  // namespace glyphora
