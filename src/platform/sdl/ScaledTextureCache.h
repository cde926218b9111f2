#pragma once
#include <cstddef>
#include <list>
#include <unordered_map>

#include "platform/sdl/SdlHandles.h"

namespace platform {

// Pictures scaled once to the size they are drawn at, for SDL's software renderer, which would
// otherwise scale every sprite on every frame. A part of a picture drawn at one size again in a
// later frame, within kSightingFrames drawn frames, gets a copy at that size (made by the
// renderer's own nearest-pixel scaling, so it looks the same), blended 1:1 from then on; sizes
// that change from frame to frame (a sprite growing in a tween) are not kept. A size drawn in two
// frames in a row keeps the first frame's copy, so it is scaled once. The copies are
// bounded by bytes, the least recently drawn going first, and a copy not drawn for a while is
// let go.
class ScaledTextureCache {
 public:
  // Drawn frames within which a size seen again is copied.
  static constexpr long long kSightingFrames = 60;
  // Drawn frames after which a copy that was not drawn is let go (about half a minute of motion).
  static constexpr long long kFramesKept = 1800;

  ScaledTextureCache(SDL_Renderer* renderer, std::size_t byteBudget) : _renderer(renderer), _budget(byteBudget) {}
  ScaledTextureCache(const ScaledTextureCache&) = delete;
  ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

  // Draws from now on belong to a new frame.
  void NextFrame();
  // The copy of `source` of `texture` (known as `key`) at width x height, or null while none is
  // kept.
  SDL_Texture* Find(SDL_Texture* texture, int key, const SDL_Rect& source, int width, int height);
  // Drops the copies of a picture that is going away.
  void Forget(int key);
  void Clear();

  // A copy of `source` of `texture` at width x height for the frame being drawn only (a sprite
  // in a tween is drawn at a new size each frame, but may be drawn in several regions of one
  // frame). Null when none can be made or it would take more than a quarter of the budget.
  SDL_Texture* FrameCopy(SDL_Texture* texture, int key, const SDL_Rect& source, int width, int height);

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
    long long lastFrame = 0;
  };


  // A copy of `source` of `texture` at width x height, made by the renderer's own scaling.
  TextureHandle MakeCopy(SDL_Texture* texture, const SDL_Rect& source, int width, int height) const;
  // The frame before's copy at that size, taken out of the frame copies; null when none.
  TextureHandle TakeLastFrameCopy(const Key& key);
  // Whether a size drawn in this frame was drawn in an earlier frame lately, so it is copied.
  bool SeenLately(const Key& key);
  void DropLeastRecent();
  // Within the byte budget.
  void Evict();
  // Copies not drawn for kFramesKept frames.
  void DropUndrawn();

  SDL_Renderer* _renderer;
  std::size_t _budget;
  std::size_t _bytes = 0;
  long long _frame = 0;
  std::list<Entry> _entries;  // most recently drawn first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> _index;
  std::unordered_map<Key, long long, KeyHash> _sightings;  // sizes not copied: the frame last drawn
  std::unordered_map<Key, TextureHandle, KeyHash> _frameCopies;  // this frame's
  // The frame before's copies, let go when the next frame starts; a size drawn again takes its
  // copy as the kept one instead of scaling the picture once more.
  std::unordered_map<Key, TextureHandle, KeyHash> _lastFrameCopies;
  std::size_t _frameBytes = 0;
};

}  // namespace platform
