#pragma once
#include <functional>
#include <string>

namespace platform {

// The system clipboard's text, for codes the player copies between programs.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The text on the clipboard; empty when there is none.
  virtual std::string GetText() const = 0;
  virtual bool SetText(const std::string& text) = 0;
  // Hands the text on the clipboard to `done`: at once here; a browser asks the player's
  // permission first and answers on a later frame (empty when it may not be read).
  virtual void ReadText(std::function<void(std::string text)> done) { done(GetText()); }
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
