#include "platform/sdl/SdlMessageWindow.h"

#include <SDL.h>

#include "platform/Log.h"

namespace platform {

bool SdlMessageWindow::ShowError(const std::string& title, const std::string& text) {
  // The window needs the video subsystem; the program may not have started it yet.
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
  if (!shown) LogWarning(std::string("message window could not be shown: ") + SDL_GetError());
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}

}  // namespace platform
