#include "platform/sdl/SdlMessageWindow.h"

#include <SDL.h>

#include "platform/Log.h"

namespace platform {

bool SdlMessageWindow::ShowError(const std::string& title, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) return true;
  LogWarning(std::string("message window could not be shown: ") + SDL_GetError());
  return false;
}

}  // namespace platform
