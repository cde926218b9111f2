#pragma once
#include <string>

namespace platform {

// The system clipboard's text, for codes the player copies between programs.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The text on the clipboard; empty when there is none.
  virtual std::string GetText() const = 0;
  virtual bool SetText(const std::string& text) = 0;
};

// A clipboard of its own, for headless runs and tests.
class MemoryClipboard final : public Clipboard {
 public:
  std::string GetText() const override { return _text; }
  bool SetText(const std::string& text) override {
    _text = text;
    return true;
  }

 private:
  std::string _text;
};

}  // namespace platform
