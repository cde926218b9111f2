#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// An exclusive lock on a data folder, held for the life of the object: an advisory lock
// (flock) on the file "glyphora.lock" in the folder, which the system frees when the process
// ends in any way. The holder writes its process id into the file so a second instance can say
// who has the folder.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "glyphora.lock";

  enum class Outcome { Acquired, HeldByOther, Unavailable };
  struct Attempt {
    Outcome outcome = Outcome::Unavailable;
    std::unique_ptr<DataFolderLock> lock;  // set when acquired
    std::string detail;                    // the holder's process id, or why no lock could be made
  };

  // Takes the lock without waiting. The folder is created when missing.
  static Attempt Acquire(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  explicit DataFolderLock(int fd) : _fd(fd) {}

 private:
  int _fd;
};

}  // namespace platform
