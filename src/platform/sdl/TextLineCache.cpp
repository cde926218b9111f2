/*
 * Keeps rendered lines in a list ordered by use, with a map from key to list node. Find moves a
 * hit to the front; Insert adds there and drops lines from the back.
 */
#include "platform/sdl/TextLineCache.h"

namespace platform {

std::string TextLineCache::Key(int font, std::string_view text) {
  std::string key = std::to_string(font);
  key += '\x1f';
  key += text;
  return key;
}

const CachedLine* TextLineCache::Find(int font, std::string_view text) {
  const auto it = _index.find(Key(font, text));
  if (it == _index.end()) return nullptr;
  _entries.splice(_entries.begin(), _entries, it->second);
  return &it->second->line;
}

const CachedLine& TextLineCache::Insert(int font, std::string_view text, CachedLine line) {
  std::string key = Key(font, text);
  if (const auto it = _index.find(key); it != _index.end()) {
    _entries.erase(it->second);
    _index.erase(it);
  }
  _entries.push_front(Entry{key, std::move(line)});
  _index.emplace(std::move(key), _entries.begin());
  // The line just inserted is never dropped, so the returned reference holds even with a capacity
  // of 0.
  while (_entries.size() > _capacity && _entries.size() > 1) {
    _index.erase(_entries.back().key);
    _entries.pop_back();
  }
  return _entries.front().line;
}

void TextLineCache::Clear() {
  _index.clear();
  _entries.clear();
}

}  // namespace platform
