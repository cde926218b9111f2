/*
 * Puts a texture created from raw pixels into a Picture and ties its lifetime to the object:
 * FromRgba creates it, the destructor destroys it.
 */
#include "engine/PixelPicture.h"

#include "platform/RenderBackend.h"

namespace engine {

std::unique_ptr<PixelPicture> PixelPicture::FromRgba(platform::RenderBackend* renderer,
                                                     const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (renderer == nullptr) return nullptr;
  const platform::TextureId texture = renderer->CreateTextureFromPixels(rgba, width, height);
  if (texture == 0) return nullptr;
  // The file stays unset, and Resources decodes and releases only pictures that have one.
  Picture picture;
  picture.path = "(pixels)";
  picture.texture = texture;
  picture.width = width;
  picture.height = height;
  return std::make_unique<PixelPicture>(*renderer, std::move(picture));
}

PixelPicture::~PixelPicture() { _renderer.DestroyTexture(_picture.texture); }

}  // namespace engine
