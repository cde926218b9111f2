/*
 * Builds SDL events by hand, gives them to SdlInputSource and checks which game event comes out,
 * or that none does. Most tests go through the fixture's Translate, which turns a refusal into an
 * empty optional; the last test goes through SDL's own queue and Poll instead. The source
 * remembers a held pointer and a paused state between events, so the order of calls inside a test
 * is part of what it checks. The fixture brings a new source and a hidden 400 x 800 window to each
 * test.
 */
#include "platform/sdl/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

using Type = InputEvent::Type;

// A nonzero repeat marks the key-downs SDL sends while a key is held; the default 0 is a real
// press.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// The which field names the mouse. SDL_TOUCH_MOUSEID there marks an event SDL made from a touch,
// and the default 0 stands for an ordinary mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// For a size change SDL puts the new width in data1 and the new height in data2.
SDL_Event WindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class SdlInputSourceTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body but TearDown still runs, which is why that one checks
  // the window for null.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    _window = SDL_CreateWindow("input", 0, 0, 400, 800, SDL_WINDOW_HIDDEN);
    ASSERT_NE(_window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // SDL gives touch positions as fractions of the window, 0 to 1. The window ID goes along because
  // turning them into pixels needs the window's size.
  SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) const {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = SDL_GetWindowID(_window);
    return e;
  }

  // Lets a test check a refusal and an event's fields in one expression; a refused event leaves
  // nothing to read.
  std::optional<InputEvent> Translate(const SDL_Event& sdl) {
    InputEvent event;
    if (!_input.Translate(sdl, event)) return std::nullopt;
    return event;
  }

  SDL_Window* _window = nullptr;
  // Made anew for each test, so no pointer is held and no pause is pending at its start.
  SdlInputSource _input;
};

// Two keys share Back and two share Enter, so presses and releases are checked for each SDL key
// rather than for each game key.
TEST_F(SdlInputSourceTest, KeysMapToTheGameKeys) {
  const struct {
    SDL_Keycode sdl;
    Key key;
  } cases[] = {{SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down},       {SDLK_LEFT, Key::Left},
               {SDLK_RIGHT, Key::Right}, {SDLK_ESCAPE, Key::Back},     {SDLK_AC_BACK, Key::Back},
               {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter}, {SDLK_SPACE, Key::Space}};
  for (const auto& c : cases) {
    const auto down = Translate(KeyEvent(SDL_KEYDOWN, c.sdl));
    ASSERT_TRUE(down) << c.sdl;
    EXPECT_EQ(down->type, Type::KeyDown);
    EXPECT_EQ(down->key, c.key);
    const auto up = Translate(KeyEvent(SDL_KEYUP, c.sdl));
    ASSERT_TRUE(up) << c.sdl;
    EXPECT_EQ(up->type, Type::KeyUp);
    EXPECT_EQ(up->key, c.key);
  }
  EXPECT_FALSE(Translate(KeyEvent(SDL_KEYDOWN, SDLK_a)));
  EXPECT_FALSE(Translate(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1)));  // a held key repeating
}

TEST_F(SdlInputSourceTest, MouseLeftButtonIsThePointer) {
  EXPECT_FALSE(Translate(MouseMove(5, 5)));  // hovering is not reported
  // A release with no press before it has no pointer to end.
  EXPECT_FALSE(Translate(MouseButton(SDL_MOUSEBUTTONUP, 5, 5)));
  const auto down = Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, Type::PointerDown);
  EXPECT_EQ(down->x, 10);
  EXPECT_EQ(down->y, 20);
  const auto move = Translate(MouseMove(30, 40));
  ASSERT_TRUE(move);
  EXPECT_EQ(move->type, Type::PointerMove);
  EXPECT_EQ(move->x, 30);
  // The right button is tried while the left is held: it must neither start a second press nor end
  // the first, so the left release below still gives PointerUp.
  EXPECT_FALSE(Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
  EXPECT_FALSE(Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)));
  const auto up = Translate(MouseButton(SDL_MOUSEBUTTONUP, 50, 60));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type, Type::PointerUp);
  EXPECT_EQ(up->y, 60);
  // The release ended the press, so moving is hovering again.
  EXPECT_FALSE(Translate(MouseMove(5, 5)));
}

// The wheel's turn at the pointer, the hand's way round also under "natural scrolling"; a
// touchpad's emulated wheel from touches and a turn of nothing are not reported.
TEST_F(SdlInputSourceTest, AMouseWheelTurnsAtThePointer) {
  // Fills both the precise and the whole-number fields as SDL does. A turn of 0.5 is cut to 0 in
  // wheel.x, so the -0.5 expected below can come from preciseX alone.
  const auto wheel = [](float x, float y, Uint32 direction, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = direction;
    e.wheel.mouseX = 120;
    e.wheel.mouseY = 340;
    e.wheel.which = which;
    return e;
  };
  const auto down = Translate(wheel(0, -1, SDL_MOUSEWHEEL_NORMAL));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, Type::Wheel);
  EXPECT_FLOAT_EQ(down->wheelY, -1);
  EXPECT_FLOAT_EQ(down->x, 120);
  EXPECT_FLOAT_EQ(down->y, 340);
  // SDL's flipped direction means the values have the opposite sign: (0.5, 2) must come out as
  // (-0.5, -2).
  const auto flipped = Translate(wheel(0.5f, 2, SDL_MOUSEWHEEL_FLIPPED));
  ASSERT_TRUE(flipped);
  EXPECT_FLOAT_EQ(flipped->wheelX, -0.5f);
  EXPECT_FLOAT_EQ(flipped->wheelY, -2);
  EXPECT_FALSE(Translate(wheel(0, -1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(Translate(wheel(0, 0, SDL_MOUSEWHEEL_NORMAL)));
}

TEST_F(SdlInputSourceTest, FirstFingerIsThePointerInWindowPixels) {
  // In the 400 x 800 window 0.5 across is 200 and 0.25 down is also 200.
  const auto down = Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, Type::PointerDown);
  EXPECT_FLOAT_EQ(down->x, 200);
  EXPECT_FLOAT_EQ(down->y, 200);
  EXPECT_FALSE(Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));  // a second finger
  EXPECT_FALSE(Translate(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)));
  // The mouse events SDL makes from touches are not reported again.
  EXPECT_FALSE(Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 200, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(Translate(MouseMove(200, 200, SDL_TOUCH_MOUSEID)));
  // A fraction of 1.0 gives the full size, 400 and 800, not the last pixel's index.
  const auto move = Translate(Finger(SDL_FINGERMOTION, 7, 1.0f, 1.0f));
  ASSERT_TRUE(move);
  EXPECT_EQ(move->type, Type::PointerMove);
  EXPECT_FLOAT_EQ(move->x, 400);
  EXPECT_FLOAT_EQ(move->y, 800);
  // The second finger was never the pointer, so lifting it must not end finger 7's press.
  EXPECT_FALSE(Translate(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)));
  const auto up = Translate(Finger(SDL_FINGERUP, 7, 0.0f, 0.5f));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type, Type::PointerUp);
  EXPECT_FLOAT_EQ(up->y, 400);
  // Finger 7 has been lifted, so a new press by the finger refused before is accepted.
  EXPECT_TRUE(Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));  // now the pointer
}

TEST_F(SdlInputSourceTest, WindowAndApplicationEvents) {
  // The window's close button and the phone system ending the app both end the game.
  for (const SDL_EventType ending : {SDL_QUIT, SDL_APP_TERMINATING}) {
    const auto quit = Translate(Plain(ending));
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->type, Type::Quit);
  }
  const auto resized = Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 900));
  ASSERT_TRUE(resized);
  EXPECT_EQ(resized->type, Type::Resized);
  EXPECT_EQ(resized->width, 500);
  EXPECT_EQ(resized->height, 900);
  EXPECT_FALSE(Translate(WindowEvent(SDL_WINDOWEVENT_MOVED, 1, 1)));

  // Paused and Resumed alternate, whichever of background or focus reports them.
  EXPECT_FALSE(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
  // Traced from here: focus lost pauses, the background adds nothing, the foreground resumes,
  // focus gained adds nothing. Then the background pauses and focus alone resumes, so the two
  // sources share one state.
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST))->type, Type::Paused);
  EXPECT_FALSE(Translate(Plain(SDL_APP_WILLENTERBACKGROUND)));
  EXPECT_EQ(Translate(Plain(SDL_APP_WILLENTERFOREGROUND))->type, Type::Resumed);
  EXPECT_FALSE(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
  EXPECT_EQ(Translate(Plain(SDL_APP_WILLENTERBACKGROUND))->type, Type::Paused);
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED))->type, Type::Resumed);
}

// The ignored focus loss must not count as a pause either, or the background event after it would
// be swallowed as a repeat.
TEST_F(SdlInputSourceTest, FocusCanBeIgnored) {
  SdlInputSource input(FocusPause::Ignore);
  InputEvent event;
  EXPECT_FALSE(input.Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), event));
  ASSERT_TRUE(input.Translate(Plain(SDL_APP_WILLENTERBACKGROUND), event));
  EXPECT_EQ(event.type, Type::Paused);
}

TEST_F(SdlInputSourceTest, PollSkipsEventsTheGameDoesNotSee) {
  // SDL's queue is shared by the whole process and making the window can fill it. Leftovers would
  // come out before the two events pushed here.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event unmapped = KeyEvent(SDL_KEYDOWN, SDLK_q);
  SDL_Event enter = KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
  ASSERT_EQ(SDL_PushEvent(&unmapped), 1);
  ASSERT_EQ(SDL_PushEvent(&enter), 1);
  InputEvent event;
  // One call passes over the unmapped Q and returns Enter, so a false result means the queue is
  // used up, not that one event was refused.
  ASSERT_TRUE(_input.Poll(event));
  EXPECT_EQ(event.type, Type::KeyDown);
  EXPECT_EQ(event.key, Key::Enter);
  EXPECT_FALSE(_input.Poll(event));
}

}  // namespace
}  // namespace platform
