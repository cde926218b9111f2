#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/UrlOpener.h"

namespace platform {

// Opens URLs on a Linux desktop by starting `xdg-open <url>` as a child process: the URL is
// passed as one argument vector entry (no shell), so no character in it is interpreted. Open
// reports xdg-open's exit status, waiting for it at most `waitLimit` (the frame loop stands still
// meanwhile): xdg-open ends within a fraction of a second, with 0 once a handler has the URL and
// non-zero when none could take it. A child still running at the limit counts as opened (some
// desktops keep xdg-open until the browser it started is closed); it is reaped by a later Open
// and left running when the opener goes, so quitting never waits for it.
class UrlOpenerXdg final : public UrlOpener {
 public:
  static constexpr std::chrono::milliseconds kDefaultWaitLimit{1000};

  explicit UrlOpenerXdg(std::string program = "xdg-open", std::chrono::milliseconds waitLimit = kDefaultWaitLimit);
  ~UrlOpenerXdg() override;
  UrlOpenerXdg(const UrlOpenerXdg&) = delete;
  UrlOpenerXdg& operator=(const UrlOpenerXdg&) = delete;

  bool Open(const std::string& url) override;

 private:
  void ReapFinished();
  // Waits up to the limit for `child`: true when it exited with 0 or still runs.
  bool WaitForOutcome(int child);

  std::string _program;
  std::chrono::milliseconds _waitLimit;
  std::vector<int> _children;
};

}  // namespace platform
