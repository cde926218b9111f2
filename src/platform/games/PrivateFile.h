#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Small text files that only the owner may read (mode 0600): the player's id and secret.
class PrivateFile {
 public:
  // The first line of the file without its line end; nothing when it cannot be read.
  static std::optional<std::string> ReadLine(const std::filesystem::path& file);
  // The whole file, byte for byte; nothing when it cannot be read.
  static std::optional<std::string> ReadAll(const std::filesystem::path& file);
  // Writes `text` and a line end through a temporary file of mode 0600 that replaces `file`.
  static bool WriteAtomically(const std::filesystem::path& file, const std::string& text);
  // Writes `bytes` to "<file>.tmp", a new file of mode 0600, and flushes it to the disk, so a
  // later rename onto `file` replaces it whole. The temporary's path; nothing (and no temporary
  // left behind) when it cannot be written.
  static std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file, const std::string& bytes);
  // Takes group and other permissions away from an existing file; false when that fails.
  static bool RestrictToOwner(const std::filesystem::path& file);
};

}  // namespace platform
