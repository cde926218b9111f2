/*
 * Passes text between the program and SDL's clipboard, copying what SDL returns before freeing it
 * with SDL_free.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

namespace platform {

std::string SdlClipboard::GetText() const {
  char* text = SDL_GetClipboardText();
  std::string copy = text != nullptr ? text : "";
  SDL_free(text);
  return copy;
}

bool SdlClipboard::SetText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace platform
