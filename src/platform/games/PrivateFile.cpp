/*
 * Reads and replaces small files through POSIX calls so that a reader sees either the old contents
 * or the new ones. WriteAtomically has WriteTemporary fill and flush a sibling file, then renames
 * it over the target, which relies on both lying in the same folder. ReadLine trims what ReadAll
 * returns.
 */
#include "platform/games/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::string> PrivateFile::ReadLine(const std::filesystem::path& file) {
  std::optional<std::string> line = ReadAll(file);
  if (!line) return std::nullopt;
  // Cutting at either character handles "\n" and "\r\n" alike; an empty file gives an empty line,
  // not nothing.
  const std::size_t end = line->find_first_of("\r\n");
  if (end != std::string::npos) line->resize(end);
  while (!line->empty() && line->back() == ' ') line->pop_back();
  return line;
}

std::optional<std::string> PrivateFile::ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool PrivateFile::WriteAtomically(const std::filesystem::path& file, const std::string& text) {
  const std::optional<std::filesystem::path> temporary = WriteTemporary(file, text + '\n');
  if (!temporary) return false;
  if (::rename(temporary->c_str(), file.c_str()) != 0) {
    ::unlink(temporary->c_str());
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> PrivateFile::WriteTemporary(const std::filesystem::path& file, const std::string& bytes) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  ::unlink(temporary.c_str());
  // O_EXCL insists on a new file, so mode 0600 applies from the start; a leftover from an
  // interrupted write would make this fail, hence the unlink before it.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  std::size_t written = 0;
  while (written < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from where it stopped; an error
    // leaves `written` short, which counts as failure below.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool synced = written == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) {
    ::unlink(temporary.c_str());
    return std::nullopt;
  }
  return temporary;
}

bool PrivateFile::RestrictToOwner(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;
  // Mode 0644 has 044 set for others, so it becomes 0600; a file already at 0600 is left alone.
  if ((info.st_mode & 077) == 0) return true;
  return ::chmod(file.c_str(), info.st_mode & 0700) == 0;
}

}  // namespace platform
