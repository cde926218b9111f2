#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/lock/DataFolderLock.h"

namespace glyphora {

// Takes the data folder's lock for this run. When another instance holds it, says so in the log
// and (with `message.showWindow`) in a message window, and returns null: the caller ends without writing
// anything. A folder where no lock file can be made is used without a lock (logged).
struct DataFolderGuard {
  std::unique_ptr<platform::DataFolderLock> lock;
  bool mayRun = false;
};
// The message window, in the game's language when it is known (the stored choice, else the
// device language), with the English text below.
struct LockMessageOptions {
  bool showWindow = false;
  std::filesystem::path assetRoot;
  std::string deviceLanguage;
};
DataFolderGuard GuardDataFolder(const std::filesystem::path& dataDir, const LockMessageOptions& message);

}  // namespace glyphora
