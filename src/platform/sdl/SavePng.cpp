/*
 * Writes raw pixels to PNG files, with alpha or without. Both functions first check that the
 * buffer holds exactly width x height pixels, because SDL is given a bare pointer and would read
 * past a shorter one. Failures are logged and returned as false.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/RenderBackend.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

bool SavePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height) {
  // The sides are tested first, so the casts never see a negative number, and the product is
  // formed in std::size_t, where int could overflow.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    LogError("picture: cannot save " + file.string() + ": " + std::to_string(rgba.size()) + " bytes are not a " +
             std::to_string(width) + " x " + std::to_string(height) + " RGBA picture");
    return false;
  }
  // The surface only borrows the pixels; IMG_SavePNG does not change them.
  const SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                                                 32, width * 4, SDL_PIXELFORMAT_RGBA32));
  // SDL_image shares SDL's error text, so the log line also fits a surface that could not be made.
  if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    LogError("picture: cannot save " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

bool SavePngRgb(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb, int width, int height) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    LogError("picture: cannot save " + file.string() + ": " + std::to_string(rgb.size()) + " bytes are not a " +
             std::to_string(width) + " x " + std::to_string(height) + " RGB picture");
    return false;
  }
  // Rows are packed without padding: a picture 5 pixels wide has a pitch of 15 bytes, not 16.
  const SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()), width, height,
                                                                 24, width * 3, SDL_PIXELFORMAT_RGB24));
  if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    LogError("picture: cannot save " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
