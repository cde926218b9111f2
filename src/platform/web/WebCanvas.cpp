/*
 * Opens the game's window and later resizes it whenever the page's size or pixel ratio gives a
 * different result.
 */
#include "platform/web/WebCanvas.h"

#include <SDL.h>

#include <cmath>

#include "platform/sdl/SdlRenderBackend.h"
#include "platform/web/WebPage.h"

namespace platform {

std::unique_ptr<SdlRenderBackend> WebCanvas::OpenRenderer(int width, int height) {
  // The hint must come before the window's renderer is created, since SDL reads it only then.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  return SdlRenderBackend::CreateForWindow("Glyphora", width, height);
}

bool WebCanvas::Fit() {
  SDL_Window* const window = _renderer.Window();
  if (window == nullptr) return false;
  const float ratio = WebPage::PixelRatio();
  // Rounded to whole device pixels: 393 CSS pixels at a ratio of 2.75 make 1080.75, so 1081.
  const int width = static_cast<int>(std::lround(static_cast<float>(WebPage::CssWidth()) * ratio));
  const int height = static_cast<int>(std::lround(static_cast<float>(WebPage::CssHeight()) * ratio));
  int current = 0;
  int currentHeight = 0;
  SDL_GetWindowSize(window, &current, &currentHeight);
  if (current == width && currentHeight == height) return false;
  SDL_SetWindowSize(window, width, height);
  return true;
}

}  // namespace platform
