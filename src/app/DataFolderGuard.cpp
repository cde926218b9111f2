#include "app/DataFolderGuard.h"

#include <string>

#include "platform/Log.h"
#include "platform/sdl/SdlMessageWindow.h"

namespace glyphora {

DataFolderGuard GuardDataFolder(const std::filesystem::path& dataDir, bool showWindow) {
  platform::DataFolderLock::Attempt attempt = platform::DataFolderLock::Acquire(dataDir);
  DataFolderGuard guard;
  switch (attempt.outcome) {
    case platform::DataFolderLock::Outcome::Acquired:
      guard.lock = std::move(attempt.lock);
      guard.mayRun = true;
      break;
    case platform::DataFolderLock::Outcome::Unavailable:
      platform::LogWarning("data folder lock: " + attempt.detail + "; going on without it");
      guard.mayRun = true;
      break;
    case platform::DataFolderLock::Outcome::HeldByOther: {
      const std::string holder = attempt.detail.empty() ? std::string() : " (process " + attempt.detail + ")";
      const std::string text = "Glyphora is already running with the data folder " + dataDir.string() + holder +
                               ". Only one game at a time can keep its progress there; this one ends without "
                               "saving anything.";
      platform::LogError("data folder lock: " + text);
      // The message window does not wrap its text: short lines of its own.
      const std::string lines = "Glyphora is already running with this data folder" + holder + ":\n" + dataDir.string() +
                                "\n\nOnly one game at a time can keep its progress there.\n"
                                "This one ends without saving anything.";
      if (showWindow) platform::SdlMessageWindow().ShowError("Glyphora is already running", lines);
      break;
    }
  }
  return guard;
}

}  // namespace glyphora
