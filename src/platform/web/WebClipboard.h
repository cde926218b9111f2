#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clipboard.h"

namespace platform {

// The clipboard of a phone browser. Copying goes to the browser's clipboard (the older copy
// command where the page has no clipboard access, as outside a secure context). Reading asks the
// browser, which may ask the player first: the answer arrives on a later turn of the page and is
// handed over by Update(), on the main loop; text the browser will not give reads as empty.
// GetText() knows only what this page copied.
class WebClipboard final : public Clipboard {
 public:
  WebClipboard();
  ~WebClipboard() override;
  WebClipboard(const WebClipboard&) = delete;
  WebClipboard& operator=(const WebClipboard&) = delete;

  std::string GetText() const override { return _copied; }
  bool SetText(const std::string& text) override;
  void ReadText(std::function<void(std::string text)> done) override;

  // Hands the answers that arrived to their readers.
  void Update();
  bool HasAnswers() const { return !_answers.empty(); }

  // The browser's answer to read `id` (called by the page).
  static void Answer(int id, std::string text);

 private:
  std::string _copied;
  std::map<int, std::function<void(std::string)>> _readers;
  std::vector<std::pair<int, std::string>> _answers;
  int _nextId = 1;
};

}  // namespace platform
