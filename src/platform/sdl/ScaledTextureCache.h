#pragma once
#include <cstddef>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "platform/sdl/SdlHandles.h"

namespace platform {

// Pictures scaled once to the size they are drawn at, for SDL's software renderer, which would
// otherwise scale every sprite on every frame. A part of a picture drawn at one size a second
// time gets a copy at that size (made by the renderer's own nearest-pixel scaling, so it looks
// the same), blended 1:1 from then on; sizes seen once (a sprite growing in a tween) are drawn as
// before. The copies are bounded by bytes, the least recently drawn going first.
class ScaledTextureCache {
 public:
  ScaledTextureCache(SDL_Renderer* renderer, std::size_t byteBudget) : _renderer(renderer), _budget(byteBudget) {}
  ScaledTextureCache(const ScaledTextureCache&) = delete;
  ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

  // The copy of `source` of `texture` (known as `key`) at width x height, or null while none is
  // kept.
  SDL_Texture* Find(SDL_Texture* texture, int key, const SDL_Rect& source, int width, int height);
  // Drops the copies of a picture that is going away.
  void Forget(int key);
  void Clear();

  // A copy of `source` of `texture` at width x height that the cache does not keep.
  TextureHandle MakeCopy(SDL_Texture* texture, const SDL_Rect& source, int width, int height) const;

  std::size_t Bytes() const { return _bytes; }
  std::size_t Count() const { return _entries.size(); }

 private:
  struct Key {
    int texture, sx, sy, sw, sh, w, h;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    TextureHandle scaled;
    std::size_t bytes = 0;
  };

  void Evict();

  SDL_Renderer* _renderer;
  std::size_t _budget;
  std::size_t _bytes = 0;
  std::list<Entry> _entries;  // most recently drawn first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> _index;
  std::unordered_set<Key, KeyHash> _seenOnce;
};

}  // namespace platform
