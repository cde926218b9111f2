/*
 * Starts the configured program with the URL as its single argument, then polls the child until it
 * ends or the wait limit passes. A child that outlives the limit goes into _children, which the
 * next Open and the destructor look through without blocking. This matters because an ended child
 * stays a zombie until its parent waits for it.
 */
#include "platform/UrlOpenerXdg.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/Log.h"

extern char** environ;

namespace platform {
namespace {

// The longest sleep between two looks at a child that has not ended yet.
constexpr std::chrono::milliseconds kLongestPoll{10};

// The raw status packs exit code and signal together, so it is taken apart with the macros: on
// Linux an exit code of 3 arrives as 768.
std::string EndText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace

UrlOpenerXdg::UrlOpenerXdg(std::string program, std::chrono::milliseconds waitLimit)
    : _program(std::move(program)), _waitLimit(waitLimit) {}

UrlOpenerXdg::~UrlOpenerXdg() { ReapFinished(); }

bool UrlOpenerXdg::Open(const std::string& url) {
  ReapFinished();
  if (url.empty()) {
    LogWarning("UrlOpenerXdg: empty URL, nothing opened");
    return false;
  }
  // posix_spawnp wants pointers to writable characters, so both texts are copied; the copies
  // outlive the call.
  std::string program = _program;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    LogWarning("UrlOpenerXdg: could not start " + _program + ": " + std::strerror(error));
    return false;
  }
  return WaitForOutcome(child);
}

bool UrlOpenerXdg::WaitForOutcome(int child) {
  const auto deadline = std::chrono::steady_clock::now() + _waitLimit;
  std::chrono::milliseconds pause{1};
  for (;;) {
    int status = 0;
    // WNOHANG gives 0 while the child runs, which leaves the deadline in this loop's hands.
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      const bool opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!opened) LogWarning("UrlOpenerXdg: " + _program + " could not open the URL (" + EndText(status) + ")");
      return opened;
    }
    if (done < 0 && errno != EINTR) {
      // Reaped elsewhere (SIGCHLD ignored): it started, and its outcome cannot be known.
      LogInfo("UrlOpenerXdg: the outcome of " + _program + " is not known: " + std::strerror(errno));
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      LogInfo("UrlOpenerXdg: " + _program + " is still running; the URL counts as opened");
      _children.push_back(child);
      return true;
    }
    // The pauses run 1, 2, 4, 8 and then 10 ms, so a quick exit is noticed early, and the last one
    // is cut at the deadline.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPoll);
  }
}

void UrlOpenerXdg::ReapFinished() {
  // A result of 0 means still running and keeps the entry; the child's id or an error drops it.
  std::erase_if(_children, [](int child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) != 0;
  });
}

}  // namespace platform
