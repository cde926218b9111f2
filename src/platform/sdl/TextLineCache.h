#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/SdlHandles.h"

namespace platform {

// A rendered line of text in its colour; only its opacity is applied when drawn.
struct CachedLine {
  TextureHandle texture;
  int width = 0;
  int height = 0;
};

// The most recently used rendered lines, keyed by font and text. The oldest line is dropped (and
// its texture destroyed) when the cache is full.
class TextLineCache {
 public:
  explicit TextLineCache(std::size_t capacity) : _capacity(capacity) {}

  // The cached line, now the most recent; null when absent.
  const CachedLine* Find(int font, std::string_view text);
  const CachedLine& Insert(int font, std::string_view text, CachedLine line);
  void Clear();
  std::size_t Size() const { return _entries.size(); }

 private:
  struct Entry {
    std::string key;
    CachedLine line;
  };
  static std::string Key(int font, std::string_view text);

  std::size_t _capacity;
  std::list<Entry> _entries;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> _index;
};

}  // namespace platform
