/*
 * Owns one uniquely named folder for the life of the object and hands out paths inside it; copying
 * is deleted so that two objects cannot both remove the same folder.
 */
#pragma once
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace glyphora::testing_support {

// A fresh folder under the system temp folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-program-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern, so pattern is read after the call.
    _path = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

}  // namespace glyphora::testing_support
