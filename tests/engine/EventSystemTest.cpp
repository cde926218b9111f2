/*
 * Drives the engine's pointer and wheel handling from outside: a test pushes a platform input
 * event, runs a frame so that the engine takes it up, then looks at listeners, hit targets or
 * scroll positions. The fixture puts one button in the middle of a canvas, and the tests lay
 * covers, drag surfaces and scroll views over that same spot. Screen y runs down while layout and
 * canvas y run up from the centre, so expected points are converted by subtracting from 667.
 */
#include "EngineFixture.h"
#include "engine/EventSystem.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/PointerHandler.h"
#include "engine/components/ScrollView.h"

namespace engine::test {
namespace {

// The canvas has no image of its own, so a point with no element on it has no target.
class EventSystemTest : public EngineTest {
 protected:
  // A 750 x 1334 screen: canvas units are pixels, canvas centre at (375, 667).
  EventSystemTest() {
    canvas = &engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    buttonObject = &engine->CreateObject("OkButton", canvas);
    buttonObject->AddComponent<Image>();
    // Centred on the canvas, the button covers x 275 to 475 and y 617 to 717 on the screen: a
    // click at (375, 667) hits it and one at (10, 10) does not.
    buttonObject->Rect().size = {200, 100};
    button = &buttonObject->AddComponent<Button>();
  }
  // Sends one event and runs one frame, so a press and its release reach the engine in separate
  // frames and the effect can be checked as soon as this returns.
  void Pointer(platform::InputEvent::Type type, float x, float y) {
    platform::InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    engine->PushInput(event);
    engine->RunFrames(1, kFrame);
  }
  void Click(float x, float y) {
    Pointer(platform::InputEvent::Type::PointerDown, x, y);
    Pointer(platform::InputEvent::Type::PointerUp, x, y);
  }

  SceneObject* canvas = nullptr;
  SceneObject* buttonObject = nullptr;
  Button* button = nullptr;
};

TEST_F(EventSystemTest, ClickOnAButtonPressesItOnlyWhenInteractable) {
  int presses = 0;
  button->AddListener([&] { ++presses; });
  Click(375, 667);
  EXPECT_EQ(presses, 1);
  Click(10, 10);
  EXPECT_EQ(presses, 1) << "outside the button";
  button->SetInteractable(false);
  Click(375, 667);
  EXPECT_EQ(presses, 1);
}

TEST_F(EventSystemTest, TopmostTargetTakesThePress) {
  int presses = 0;
  button->AddListener([&] { ++presses; });
  // Created after the button under the same parent, the cover lies above it and takes the press.
  SceneObject& cover = engine->CreateObject("Cover", canvas);
  cover.AddComponent<Image>();
  cover.Rect().size = {750, 1334};
  Click(375, 667);
  EXPECT_EQ(presses, 0) << "a full-screen image above the button blocks it";
  // The cover is still drawn over the button, but the pointer now passes through it.
  cover.GetComponent<Image>()->SetRaycastTarget(false);
  Click(375, 667);
  EXPECT_EQ(presses, 1);
}

TEST_F(EventSystemTest, HandlersOfAGoneOwnerAreDropped) {
  SceneObject& owner = engine->CreateObject("Owner");
  // The component serves merely as the owner the listener is bound to; it gets no pointer events
  // here.
  auto& handlerOwner = owner.AddComponent<PointerHandler>();
  int presses = 0;
  button->AddListener(handlerOwner, [&] { ++presses; });
  engine->Destroy(owner);
  engine->RunFrames(1, kFrame);
  // The result of Press() speaks for the button and not for its listeners: it is true although the
  // one listener went with its owner.
  EXPECT_TRUE(button->Press()) << "the button itself still acts";
  EXPECT_EQ(presses, 0);
}

TEST_F(EventSystemTest, DragEventsGoToTheElementThatGotTheDown) {
  auto& surface = engine->CreateObject("Surface", canvas);
  // Fully transparent, yet it still takes the pointer: visibility by alpha plays no part in
  // finding the target.
  surface.AddComponent<Image>().SetColor({0, 0, 0, 0});
  surface.Rect().size = {300, 300};
  // 400 units above the centre is screen y 667 - 400 = 267, where the press below lands.
  surface.SetLayoutPosition({0, 400});
  auto& handler = surface.AddComponent<PointerHandler>();
  std::vector<Vec2> drags;
  int downs = 0;
  int ups = 0;
  handler.onDown = [&](Vec2) { ++downs; };
  handler.onUp = [&](Vec2) { ++ups; };
  handler.onDrag = [&](Vec2 p) { drags.push_back(p); };
  Pointer(platform::InputEvent::Type::PointerDown, 375, 267);
  Pointer(platform::InputEvent::Type::PointerMove, 700, 1200);  // far outside the surface
  Pointer(platform::InputEvent::Type::PointerUp, 700, 1200);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  // One move gives one drag, and the release adds none. The handler gets the screen position as it
  // was sent, not one relative to the surface.
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0], (Vec2{700, 1200}));
}

// Content a scroll view clips away, and what lies beside the game's column, takes no pointer.
TEST_F(EventSystemTest, OnlyWhatIsDrawnTakesThePointer) {
  SceneObject& view = engine->CreateObject("View", canvas);
  view.SetHasRect(true);
  view.Rect().size = {300, 200};
  SceneObject& content = engine->CreateObject("Content", &view);
  content.SetHasRect(true);
  content.Rect().size = {300, 800};
  const auto card = [&](const char* name, float y) -> SceneObject& {
    SceneObject& object = engine->CreateObject(name, &content);
    object.SetHasRect(true);
    object.Rect().size = {280, 90};
    // Anchored to the top edge of the content, so a negative y counts down from there.
    object.Rect().anchor = {0.5f, 1};
    object.SetLayoutPosition({0, y});
    object.AddComponent<Image>();
    return object;
  };
  // The view covers screen y 567 to 767. With the content's top at the view's top, the first card
  // is centred at 567 + 50 = 617 and the hidden one at 567 + 350 = 917, past the view's lower edge
  // but well within the 1334 pixels of the screen.
  SceneObject& first = card("First", -50);    // inside the view at its top
  SceneObject& hidden = card("Hidden", -350);  // below the view, still on the screen
  view.AddComponent<ScrollView>();
  // The button shares this part of the screen, so it is taken out of the running as a target.
  buttonObject->SetActive(false);
  engine->RunFrames(1, kFrame);
  const Vec2 firstCentre{375, 667 - first.CanvasCenter().y};
  const Vec2 hiddenCentre{375, 667 - hidden.CanvasCenter().y};
  EXPECT_EQ(engine->Events().TargetAt(firstCentre), &first);
  EXPECT_EQ(engine->Events().TargetAt(hiddenCentre), nullptr);
}

// A dragged list follows the pointer: dragging up (or left) brings what lies further down (or
// right) into view, dragging down (or right) goes back. A mouse wheel turned toward the player
// (or right) over a list shows what lies further along, whichever way the list runs.
TEST_F(EventSystemTest, AListFollowsThePointerAndTheWheel) {
  using Direction = ScrollView::Direction;
  // The content is 400 units longer than the view, so a drag of 100 shifts the normalized position
  // by 100 / 400 = 0.25. The wheel cases expect 0.275 a notch, which is 110 units. Twenty notches
  // would run far beyond the end, so the position stops at 1.
  const struct {
    const char* name;
    Direction direction;
    Vec2 drag;        // screen pixels, y down
    Vec2 wheel;       // notches, up and right positive
    float expected;   // the normalized position after, from the middle (0.5)
  } cases[] = {
      {"a vertical list dragged up", Direction::Vertical, {0, -100}, {}, 0.75f},
      {"a vertical list dragged down", Direction::Vertical, {0, 100}, {}, 0.25f},
      {"a horizontal list dragged left", Direction::Horizontal, {-100, 0}, {}, 0.75f},
      {"a horizontal list dragged right", Direction::Horizontal, {100, 0}, {}, 0.25f},
      {"a vertical list, the wheel turned down", Direction::Vertical, {}, {0, -1}, 0.775f},
      {"a vertical list, the wheel turned up", Direction::Vertical, {}, {0, 1}, 0.225f},
      {"a horizontal list, the wheel turned down", Direction::Horizontal, {}, {0, -1}, 0.775f},
      {"a horizontal list, the wheel turned right", Direction::Horizontal, {}, {1, 0}, 0.775f},
      {"a list, the wheel turned far past its end", Direction::Vertical, {}, {0, -20}, 1.0f},
  };
  buttonObject->SetActive(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool vertical = c.direction == Direction::Vertical;
    SceneObject& view = engine->CreateObject("View", canvas);
    view.SetHasRect(true);
    view.Rect().size = {300, 300};
    view.AddComponent<Image>().SetColor({0, 0, 0, 0});
    SceneObject& content = engine->CreateObject("Content", &view);
    content.SetHasRect(true);
    content.Rect().size = vertical ? Vec2{300, 700} : Vec2{700, 300};  // 400 units beyond the view
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.Configure({{"direction", vertical ? "vertical" : "horizontal"}});
    // Starting in the middle leaves 200 units of travel either way, so neither a drag of 100 nor a
    // single notch is cut short by an end of the list.
    scroll.SetNormalizedPosition(0.5f);
    engine->RunFrames(1, kFrame);
    const Vec2 contentBefore = content.CanvasCenter();
    // A case sets either a wheel or a drag; a zero wheel selects the drag.
    if (c.wheel.x != 0 || c.wheel.y != 0) {
      // Beside the list the wheel moves nothing.
      for (const Vec2 at : {Vec2{700, 667}, Vec2{375, 667}}) {
        platform::InputEvent wheel;
        wheel.type = platform::InputEvent::Type::Wheel;
        wheel.x = at.x;
        wheel.y = at.y;
        wheel.wheelX = c.wheel.x;
        wheel.wheelY = c.wheel.y;
        engine->PushInput(wheel);
        engine->RunFrames(1, kFrame);
        // The view covers x 225 to 525, so 700 misses it. This point comes first in the loop
        // because the position must still be the untouched 0.5 when it is checked.
        if (at.x == 700) EXPECT_FLOAT_EQ(scroll.NormalizedPosition(), 0.5f) << "beside the list";
      }
      EXPECT_NEAR(scroll.NormalizedPosition(), c.expected, 0.01f);
    } else {
      Pointer(platform::InputEvent::Type::PointerDown, 375, 667);
      // The drag is split into two moves to show that they add up to the full distance: 0.5 to
      // 0.625 to 0.75 for a list dragged up by 100. The release repeats the last point and adds
      // nothing.
      Pointer(platform::InputEvent::Type::PointerMove, 375 + c.drag.x / 2, 667 + c.drag.y / 2);
      Pointer(platform::InputEvent::Type::PointerMove, 375 + c.drag.x, 667 + c.drag.y);
      Pointer(platform::InputEvent::Type::PointerUp, 375 + c.drag.x, 667 + c.drag.y);
      EXPECT_NEAR(scroll.NormalizedPosition(), c.expected, 0.01f);
      // On this screen canvas units are pixels; canvas y runs up.
      const Vec2 moved = content.CanvasCenter() - contentBefore;
      EXPECT_NEAR(moved.x, c.drag.x, 0.5f);
      EXPECT_NEAR(moved.y, -c.drag.y, 0.5f);
    }
    // The next case puts its own view in the same place, so this one has to be gone before it
    // starts.
    engine->Destroy(view);
    engine->RunFrames(1, kFrame);
  }
}

}  // namespace
}  // namespace engine::test
