#pragma once
#include <iosfwd>
#include <string>

#include "platform/UrlOpener.h"

namespace engine {

// The URL opener of a scripted run: it opens nothing, writes each URL the game hands it to the
// script's output as {"opened": URL, "ok": answer} and answers as the script chose, so a
// scenario can play both a device that opens the page and one that cannot. While it lives it is
// the game's opener; the one before it comes back when it goes.
class ScriptUrlOpener final : public platform::UrlOpener {
 public:
  ScriptUrlOpener(std::ostream& out, bool answer);
  ~ScriptUrlOpener() override;
  ScriptUrlOpener(const ScriptUrlOpener&) = delete;
  ScriptUrlOpener& operator=(const ScriptUrlOpener&) = delete;

  bool Open(const std::string& url) override;

 private:
  std::ostream& _out;
  bool _answer;
  platform::UrlOpener* _previous;
};

}  // namespace engine
