#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Picture.h"

namespace platform {
class RenderBackend;
}

namespace engine {

// A picture made at run time from pixels (a captured screen, for example), owned by whoever
// made it: the texture is released when this object goes. Drawn like a loaded picture through
// Get(), at the usual 2 pixels per canvas unit.
class PixelPicture {
 public:
  // From RGBA bytes, rows from the top; null (and logged by the backend) when no texture can be
  // made, for example without a renderer.
  static std::unique_ptr<PixelPicture> FromRgba(platform::RenderBackend* renderer, const std::vector<std::uint8_t>& rgba,
                                                int width, int height);
  // Takes over `picture`'s texture.
  PixelPicture(platform::RenderBackend& renderer, Picture picture) : _renderer(renderer), _picture(std::move(picture)) {}
  ~PixelPicture();
  PixelPicture(const PixelPicture&) = delete;
  PixelPicture& operator=(const PixelPicture&) = delete;

  const Picture& Get() const { return _picture; }

 private:
  platform::RenderBackend& _renderer;  // outlives the scene objects that own pictures
  Picture _picture;
};

}  // namespace engine
