#include "platform/web/WebClipboard.h"

#include <emscripten.h>

#include "platform/Log.h"

extern "C" {
// Defined in glyphora_web.js: 0 when the browser took no text.
int glyphora_page_clipboard_write(const char* text);
// Defined in glyphora_web.js: asks the browser for the clipboard's text, answered through
// glyphora_clipboard_answer with the same id.
void glyphora_page_clipboard_read(int id);
}

namespace platform {
namespace {

// The page has one clipboard; answers for one that is gone are dropped.
WebClipboard* g_clipboard = nullptr;

}  // namespace

WebClipboard::WebClipboard() { g_clipboard = this; }

WebClipboard::~WebClipboard() {
  if (g_clipboard == this) g_clipboard = nullptr;
}

bool WebClipboard::SetText(const std::string& text) {
  if (glyphora_page_clipboard_write(text.c_str()) == 0) {
    LogWarning("clipboard: the browser took no text");
    return false;
  }
  _copied = text;
  return true;
}

void WebClipboard::ReadText(std::function<void(std::string text)> done) {
  const int id = _nextId++;
  _readers.emplace(id, std::move(done));
  glyphora_page_clipboard_read(id);
}

void WebClipboard::Answer(int id, std::string text) {
  if (g_clipboard != nullptr) g_clipboard->_answers.emplace_back(id, std::move(text));
}

void WebClipboard::Update() {
  // A reader may ask again: it waits for the next answers.
  for (auto& [id, text] : std::exchange(_answers, {})) {
    const auto reader = _readers.find(id);
    if (reader == _readers.end()) continue;
    const std::function<void(std::string)> done = std::move(reader->second);
    _readers.erase(reader);
    done(std::move(text));
  }
}

}  // namespace platform

extern "C" {

EMSCRIPTEN_KEEPALIVE void glyphora_clipboard_answer(int id, const char* text) {
  platform::WebClipboard::Answer(id, text != nullptr ? text : "");
}

}  // extern "C"
