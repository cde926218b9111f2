/*
 * Installs itself as the platform's opener on construction and, on destruction, puts back the one
 * it found.
 */
#include "engine/ScriptUrlOpener.h"

#include <ostream>

#include <nlohmann/json.hpp>

namespace engine {

ScriptUrlOpener::ScriptUrlOpener(std::ostream& out, bool answer)
    : _out(out), _answer(answer), _previous(platform::CurrentUrlOpener()) {
  platform::SetUrlOpener(this);
}

ScriptUrlOpener::~ScriptUrlOpener() {
  // If another opener has been installed since, it stays in force.
  if (platform::CurrentUrlOpener() == this) platform::SetUrlOpener(_previous);
}

bool ScriptUrlOpener::Open(const std::string& url) {
  _out << nlohmann::json{{"opened", url}, {"ok", _answer}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
       << std::endl;
  return _answer;
}

}  // namespace engine
