/*
 * Takes a non-blocking exclusive flock on a file in the data folder and ties it to an object whose
 * destructor releases it; a failed attempt returns a detail text and no lock.
 */
#include "platform/lock/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

std::string ReadHolder(int fd) {
  char text[32] = {};
  const ssize_t size = ::pread(fd, text, sizeof text - 1, 0);
  std::string holder = size > 0 ? std::string(text, static_cast<std::size_t>(size)) : std::string();
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  return holder;
}

}  // namespace

DataFolderLock::Attempt DataFolderLock::Acquire(const std::filesystem::path& folder) {
  Attempt attempt;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    attempt.detail = file.string() + ": " + std::strerror(errno);
    return attempt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because later calls can overwrite errno.
    const int reason = errno;
    if (reason == EWOULDBLOCK) {
      attempt.outcome = Outcome::HeldByOther;
      attempt.detail = ReadHolder(fd);
    } else {
      attempt.detail = file.string() + ": " + std::strerror(reason);
    }
    ::close(fd);
    return attempt;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptying the file first keeps digits of a longer old id from staying behind: "123" written
  // over "45678" would leave an 8 on a second line. A failure here is ignored, since the flock
  // alone keeps others out.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  attempt.outcome = Outcome::Acquired;
  attempt.lock = std::make_unique<DataFolderLock>(fd);
  return attempt;
}

DataFolderLock::~DataFolderLock() {
  ::flock(_fd, LOCK_UN);
  ::close(_fd);
}

}  // namespace platform
