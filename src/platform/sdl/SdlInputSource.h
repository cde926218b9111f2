#pragma once
#include <cstdint>

#include "platform/InputEvent.h"

union SDL_Event;

namespace platform {

// Whether losing the window's focus counts as the game being paused (as going to the background
// does on a phone).
enum class FocusPause { Ignore, PauseWhenUnfocused };

// Input from SDL's event queue in window pixels: the mouse's left button and the first finger on
// a touch screen are the pointer (moves are reported while it is down; mouse events SDL makes
// from touches are dropped), arrows, Escape / the Android back key, Return and Space are keys
// (held-key repeats are dropped), and going to the background or losing focus pauses. Paused and
// Resumed alternate: a second pause or resume in a row is not reported.
class SdlInputSource final : public InputSource {
 public:
  explicit SdlInputSource(FocusPause focus = FocusPause::PauseWhenUnfocused);
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  bool Poll(InputEvent& event) override;
  // Sleeps in SDL's event wait: any window event ends it early.
  void WaitForInput(double seconds) override;
  // The game's form of one SDL event; false when the game does not see it.
  bool Translate(const SDL_Event& sdl, InputEvent& event);

 private:
  bool TranslateKey(const SDL_Event& sdl, InputEvent& event) const;
  bool TranslateMouse(const SDL_Event& sdl, InputEvent& event);
  static bool TranslateWheel(const SDL_Event& sdl, InputEvent& event);
  bool TranslateFinger(const SDL_Event& sdl, InputEvent& event);
  bool TranslateWindow(const SDL_Event& sdl, InputEvent& event);
  bool PauseChange(bool paused, InputEvent& event);

  FocusPause _focus;
  bool _eventsStarted = false;
  bool _mouseDown = false;
  bool _fingerDown = false;
  std::int64_t _finger = 0;
  bool _paused = false;
};

}  // namespace platform
