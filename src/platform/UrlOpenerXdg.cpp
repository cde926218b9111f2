#include "platform/UrlOpenerXdg.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace platform {

UrlOpenerXdg::UrlOpenerXdg(std::string program) : _program(std::move(program)) {}

UrlOpenerXdg::~UrlOpenerXdg() { WaitForChildren(); }

bool UrlOpenerXdg::Open(const std::string& url) {
  ReapFinished();
  if (url.empty()) {
    LogWarning("UrlOpenerXdg: empty URL, nothing opened");
    return false;
  }
  std::string program = _program;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    LogWarning("UrlOpenerXdg: could not start " + _program + ": " + std::strerror(error));
    return false;
  }
  _children.push_back(child);
  return true;
}

void UrlOpenerXdg::ReapFinished() {
  std::erase_if(_children, [](int child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) != 0;
  });
}

int UrlOpenerXdg::WaitForChildren() {
  int succeeded = 0;
  for (const int child : _children) {
    int status = 0;
    pid_t done = 0;
    do {
      done = waitpid(child, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  _children.clear();
  return succeeded;
}

}  // namespace platform
