#pragma once
#include <string>
#include <vector>

#include "platform/UrlOpener.h"

namespace platform {

// Opens URLs on a Linux desktop by starting `xdg-open <url>` as a child process: the URL is
// passed as one argument vector entry (no shell), so no character in it is interpreted. The
// child is not waited for; it is reaped by the next Open or by the destructor.
class UrlOpenerXdg final : public UrlOpener {
 public:
  explicit UrlOpenerXdg(std::string program = "xdg-open");
  ~UrlOpenerXdg() override;
  UrlOpenerXdg(const UrlOpenerXdg&) = delete;
  UrlOpenerXdg& operator=(const UrlOpenerXdg&) = delete;

  bool Open(const std::string& url) override;
  // Waits for every child started so far; returns how many exited with status 0.
  int WaitForChildren();

 private:
  void ReapFinished();

  std::string _program;
  std::vector<int> _children;
};

}  // namespace platform
