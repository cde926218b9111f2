/*
 * Turns SDL's events into the game's own, one for each successful Poll. Poll takes events off
 * SDL's queue until Translate accepts one; Translate clears the result and passes the event to the
 * function for its kind, which returns false for anything the game has no use for. What is
 * pressed, which finger is the pointer and whether the game is paused are remembered between
 * events, so that moves and releases follow a press and a pause is reported only when it changes.
 */
#include "platform/sdl/SdlInputSource.h"

#include <cmath>

#include <SDL.h>

#include <string>

#include "platform/Log.h"

namespace platform {
namespace {

Key KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    default: return Key::None;
  }
}

// Size of the window a touch happened in, for turning its 0...1 coordinates into pixels.
bool WindowSize(Uint32 windowId, int& width, int& height) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  // When the id names no window, the one with mouse or keyboard focus stands in. With none at all,
  // width and height are left untouched.
  if (!window) window = SDL_GetMouseFocus();
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) return false;
  SDL_GetWindowSize(window, &width, &height);
  return true;
}

}  // namespace

SdlInputSource::SdlInputSource(FocusPause focus) : _focus(focus) {
  // On Android the back button then arrives as SDLK_AC_BACK instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  _eventsStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  if (!_eventsStarted) LogError(std::string("input: SDL events could not start: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
  // SDL counts the starts of a subsystem, so only a start that succeeded is paired with a quit.
  if (_eventsStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool SdlInputSource::Poll(InputEvent& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl) == 1) {
    if (Translate(sdl, event)) return true;
  }
  return false;
}

bool SdlInputSource::Translate(const SDL_Event& sdl, InputEvent& event) {
  // An event refused earlier may have filled some fields, so each translation starts from a blank
  // one. After a Poll that returns false the event means nothing.
  event = InputEvent{};
  switch (sdl.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      event.type = InputEvent::Type::Quit;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(sdl, event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: return TranslateMouse(sdl, event);
    case SDL_MOUSEWHEEL: return TranslateWheel(sdl, event);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return TranslateFinger(sdl, event);
    case SDL_WINDOWEVENT: return TranslateWindow(sdl, event);
    case SDL_APP_WILLENTERBACKGROUND: return PauseChange(true, event);
    case SDL_APP_WILLENTERFOREGROUND: return PauseChange(false, event);
    default: return false;
  }
}

bool SdlInputSource::TranslateKey(const SDL_Event& sdl, InputEvent& event) const {
  event.key = KeyOf(sdl.key.keysym.sym);
  // Repeats are dropped, so a key held down gives a single KeyDown.
  if (event.key == Key::None || sdl.key.repeat != 0) return false;
  event.type = sdl.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  return true;
}

bool SdlInputSource::TranslateMouse(const SDL_Event& sdl, InputEvent& event) {
  if (sdl.type == SDL_MOUSEMOTION) {
    // SDL also makes mouse events out of touches. They are skipped here because TranslateFinger
    // reports the touch itself, which would otherwise arrive twice. Real mouse moves count only
    // while the left button is held.
    if (sdl.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return false;
    event.type = InputEvent::Type::PointerMove;
    event.x = static_cast<float>(sdl.motion.x);
    event.y = static_cast<float>(sdl.motion.y);
    return true;
  }
  if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT) return false;
  const bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
  // A release whose press was not seen here is not reported.
  if (!down && !_mouseDown) return false;
  _mouseDown = down;
  event.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
  event.x = static_cast<float>(sdl.button.x);
  event.y = static_cast<float>(sdl.button.y);
  return true;
}

bool SdlInputSource::TranslateWheel(const SDL_Event& sdl, InputEvent& event) {
  const SDL_MouseWheelEvent& wheel = sdl.wheel;
  if (wheel.which == SDL_TOUCH_MOUSEID) return false;
  // A "natural scrolling" setting flips the wheel; the game's turn is the hand's.
  const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  event.type = InputEvent::Type::Wheel;
  // The precise values keep fractions of a notch; a flipped event with preciseY -1 gives wheelY 1.
  event.wheelX = wheel.preciseX * flip;
  event.wheelY = wheel.preciseY * flip;
  if (event.wheelX == 0 && event.wheelY == 0) return false;
  event.x = static_cast<float>(wheel.mouseX);
  event.y = static_cast<float>(wheel.mouseY);
  return true;
}

bool SdlInputSource::TranslateFinger(const SDL_Event& sdl, InputEvent& event) {
  const SDL_TouchFingerEvent& finger = sdl.tfinger;
  if (sdl.type == SDL_FINGERDOWN) {
    if (_fingerDown) return false;  // only the first finger is the pointer
    _fingerDown = true;
    _finger = finger.fingerId;
    event.type = InputEvent::Type::PointerDown;
  } else {
    // Further fingers stay ignored even after the first one lifts; only a new touch starts the
    // pointer again.
    if (!_fingerDown || finger.fingerId != _finger) return false;
    if (sdl.type == SDL_FINGERUP) _fingerDown = false;
    event.type = sdl.type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
  }
  int width = 0;
  int height = 0;
  if (!WindowSize(finger.windowID, width, height)) return false;
  // SDL gives touches as fractions of the window: 0.5 in a window 800 wide is 400.
  event.x = finger.x * static_cast<float>(width);
  event.y = finger.y * static_cast<float>(height);
  return true;
}

bool SdlInputSource::TranslateWindow(const SDL_Event& sdl, InputEvent& event) {
  switch (sdl.window.event) {
    // SDL sends this for each change of size, also one made by the program, where
    // SDL_WINDOWEVENT_RESIZED comes only for changes from outside.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      event.type = InputEvent::Type::Resized;
      event.width = sdl.window.data1;
      event.height = sdl.window.data2;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: event.type = InputEvent::Type::Exposed; return true;
    // With the other focus setting PauseChange is not even called, so _paused keeps following the
    // background events alone.
    case SDL_WINDOWEVENT_FOCUS_LOST: return _focus == FocusPause::PauseWhenUnfocused && PauseChange(true, event);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return _focus == FocusPause::PauseWhenUnfocused && PauseChange(false, event);
    default: return false;
  }
}

void SdlInputSource::WaitForInput(double seconds) {
  if (seconds <= 0) return;
  // Rounded up, so a wait of 0.0004 seconds becomes 1 ms; cut down to 0 it would return at once
  // and keep the caller spinning.
  const int milliseconds = static_cast<int>(std::ceil(seconds * 1000.0));
  // With a null event SDL leaves what arrived in its queue, where the next Poll finds it.
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

bool SdlInputSource::PauseChange(bool paused, InputEvent& event) {
  // Losing focus and going to the background both end up here. When one follows the other, only
  // the first gives a Paused event, and the first sign of return gives the one Resumed.
  if (paused == _paused) return false;
  _paused = paused;
  event.type = paused ? InputEvent::Type::Paused : InputEvent::Type::Resumed;
  return true;
}

}  // namespace platform
