/*
 * Keeps scaled copies of picture parts so that they need not be scaled at each drawing. Find
 * serves the lasting copies, held in _entries and looked up through _index; a size it has no copy
 * for is noted in _sightings until it is drawn again in a later frame. FrameCopy serves copies for
 * the current frame, which NextFrame sets aside for one more frame so that Find can take them
 * over. Ages are counted in calls of NextFrame, so it has to be called once for each drawn frame.
 */
#include "platform/sdl/ScaledTextureCache.h"

#include <functional>

namespace platform {
namespace {

// Sizes not copied yet are looked through for old ones when this many have piled up.
constexpr std::size_t kMaxSightings = 1024;

}  // namespace

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<int>()(k.texture);
  // Multiplying before each xor makes a field's place count, so 32 x 64 and 64 x 32 do not simply
  // cancel out to one hash.
  for (const int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

void ScaledTextureCache::NextFrame() {
  ++_frame;
  // The frame's copies wait one more frame: a size drawn again then keeps its copy.
  _lastFrameCopies = std::move(_frameCopies);
  // A map that was moved from has unspecified contents, so it is emptied explicitly.
  _frameCopies.clear();
  _frameBytes = 0;
  DropUndrawn();
  if (_sightings.size() > kMaxSightings) {
    std::erase_if(_sightings, [this](const auto& entry) { return entry.second < _frame - kSightingFrames; });
  }
}

SDL_Texture* ScaledTextureCache::Find(SDL_Texture* texture, int key, const SDL_Rect& source, int width, int height) {
  const Key k{key, source.x, source.y, source.w, source.h, width, height};
  if (const auto it = _index.find(k); it != _index.end()) {
    it->second->lastFrame = _frame;
    // Moving the entry to the front keeps the list in order of last drawing. splice leaves
    // iterators valid, so _index needs no change.
    _entries.splice(_entries.begin(), _entries, it->second);
    return it->second->scaled.get();
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // One copy may take a quarter of the budget at most: with 64 MiB, 2048 x 2048 (16 MiB) just
  // passes. Larger sizes are refused before they are noted as seen.
  if (bytes > _budget / 4 || !SeenLately(k)) return nullptr;
  TextureHandle scaled = TakeLastFrameCopy(k);
  if (!scaled) scaled = MakeCopy(texture, source, width, height);
  if (!scaled) return nullptr;
  _sightings.erase(k);
  _entries.push_front(Entry{k, std::move(scaled), bytes, _frame});
  _index.emplace(k, _entries.begin());
  _bytes += bytes;
  // The new entry is at the front and the last one left is never evicted, so front() below is
  // still this copy.
  Evict();
  return _entries.front().scaled.get();
}

SDL_Texture* ScaledTextureCache::FrameCopy(SDL_Texture* texture, int key, const SDL_Rect& source, int width,
                                           int height) {
  const Key k{key, source.x, source.y, source.w, source.h, width, height};
  if (const auto it = _frameCopies.find(k); it != _frameCopies.end()) return it->second.get();
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (bytes > _budget / 4) return nullptr;
  TextureHandle copy = MakeCopy(texture, source, width, height);
  if (!copy) return nullptr;
  // A frame that scales many pictures anew (a whole frame in a zoom) holds at most a quarter of
  // the budget: the copies drawn before are let go (their drawing is carried out first).
  if (_frameBytes + bytes > _budget / 4) {
    // Copies handed out earlier in this frame are destroyed here, so a caller has to draw each one
    // before asking for another.
    _frameCopies.clear();
    _frameBytes = 0;
  }
  _frameBytes += bytes;
  return _frameCopies.emplace(k, std::move(copy)).first->second.get();
}

TextureHandle ScaledTextureCache::TakeLastFrameCopy(const Key& key) {
  const auto it = _lastFrameCopies.find(key);
  if (it == _lastFrameCopies.end()) return nullptr;
  TextureHandle copy = std::move(it->second);
  _lastFrameCopies.erase(it);
  return copy;
}

bool ScaledTextureCache::SeenLately(const Key& key) {
  // The stored frame is renewed even when the answer is no. A size drawn in frame 10 counts as
  // seen lately in frame 70 (10 >= 70 - 60) but not in frame 71; a drawing in frame 72 then counts
  // again.
  const auto [it, first] = _sightings.try_emplace(key, _frame);
  if (first || it->second == _frame) return false;  // new, or drawn twice in one frame
  const bool lately = it->second >= _frame - kSightingFrames;
  it->second = _frame;
  return lately;
}

TextureHandle ScaledTextureCache::MakeCopy(SDL_Texture* texture, const SDL_Rect& source, int width, int height) const {
  TextureHandle copy(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!copy) return nullptr;
  // Drawing into another target resets the clip; the current target gets its own back.
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  const SDL_bool clipped = SDL_RenderIsClipEnabled(_renderer);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(_renderer, &clip);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  // Tint, alpha and blending are neutral while copying, then put back. Otherwise the tint would be
  // baked into the copy, and blending would mix in the new target's undefined pixels.
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  const bool drawn = SDL_SetRenderTarget(_renderer, copy.get()) == 0 &&
                     SDL_RenderCopy(_renderer, texture, &source, nullptr) == 0;
  // The old target goes back even after a failure, and before the clip, since switching targets
  // would reset the clip again.
  SDL_SetRenderTarget(_renderer, previous);
  SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
  SDL_SetTextureBlendMode(texture, mode);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  if (!drawn) return nullptr;
  SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
  return copy;
}

void ScaledTextureCache::DropLeastRecent() {
  _bytes -= _entries.back().bytes;
  // The key lives in the entry, so the index is cleaned before the entry goes. Callers make sure
  // the list is not empty.
  _index.erase(_entries.back().key);
  _entries.pop_back();
}

void ScaledTextureCache::Evict() {
  while (_bytes > _budget && _entries.size() > 1) DropLeastRecent();
}

void ScaledTextureCache::DropUndrawn() {
  while (!_entries.empty() && _entries.back().lastFrame < _frame - kFramesKept) DropLeastRecent();
}

// Lookups compare the key and not the texture pointer, so this has to run before a key is used for
// another picture.
void ScaledTextureCache::Forget(int key) {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->key.texture == key) {
      _bytes -= it->bytes;
      _index.erase(it->key);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(_sightings, [key](const auto& entry) { return entry.first.texture == key; });
  std::erase_if(_frameCopies, [key](const auto& entry) { return entry.first.texture == key; });
  std::erase_if(_lastFrameCopies, [key](const auto& entry) { return entry.first.texture == key; });
}

void ScaledTextureCache::Clear() {
  _index.clear();
  _entries.clear();
  _sightings.clear();
  _frameCopies.clear();
  _lastFrameCopies.clear();
  _frameBytes = 0;
  _bytes = 0;
}

}  // namespace platform
