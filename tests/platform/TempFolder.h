/*
 * Creates a private directory when the object is built and deletes the whole tree when it goes, so
 * tests build their paths from it and leave nothing behind.
 */
#pragma once
#include <filesystem>
#include <string>

#include <unistd.h>

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-platform-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in pattern; on failure the path stays
    // empty.
    _path = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  ~TempFolder() {
    std::error_code ignored;
    // Owner rights come back first, as a folder made read-only would keep its entries.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};
