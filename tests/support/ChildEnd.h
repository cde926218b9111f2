#pragma once
// The end of a child process, waited for at most a time limit. A child still running then is
// described and killed: a few lines for the test's message, and the whole account (with every
// thread's backtrace when gdb is installed) on the test program's standard error, which the
// test log keeps.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "StuckProcessReport.h"

namespace glyphora::testing_support {

struct ChildEnd {
  int status = 0;
  bool timedOut = false;
  // What a child killed for running out of time was doing.
  std::string report;

  bool ExitedWith(int code) const { return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == code; }

  static ChildEnd WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    ChildEnd end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &end.status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        end.timedOut = true;
        end.report = "the child did not end within " + std::to_string(limit.count()) + " ms and was killed; " +
                     StuckProcessReport::Threads(pid);
        std::cerr << "[test] " << end.report << StuckProcessReport::Backtraces(pid) << std::flush;
        kill(pid, SIGKILL);
        waitpid(pid, &end.status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return end;
  }
};

}  // namespace glyphora::testing_support
