#include "engine/EventSystem.h"
#include "engine/components/Canvas.h"

#include <cmath>

#include "engine/CanvasMapping.h"
#include "engine/Engine.h"
#include "engine/SceneRenderer.h"
#include "engine/components/Button.h"
#include "engine/components/PointerHandler.h"
#include "engine/components/ScrollView.h"

namespace engine {
namespace {

constexpr float kScrollThreshold = 12;
// How far one notch of a mouse wheel moves a list, in canvas units.
constexpr float kWheelStep = 110;

template <class T>
T* FindUp(SceneObject* object) {
  for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
    if (T* found = o->GetComponent<T>(); found != nullptr && found->IsEnabled()) return found;
  }
  return nullptr;
}

}  // namespace

bool EventSystem::Contains(const SceneObject& object, Vec2 screenPoint) const {
  const CanvasMapping mapping = CanvasMapping::ForScreen(_engine.ScreenSize());
  const Vec2 point = mapping.ToCanvas(screenPoint);
  const auto inside = [&point](const SceneObject& o) {
    const Vec2 centre = o.CanvasCenter();
    const Vec2 size = o.CanvasSize();
    return std::fabs(point.x - centre.x) <= std::fabs(size.x) * 0.5f && std::fabs(point.y - centre.y) <= std::fabs(size.y) * 0.5f;
  };
  // A part the game's full height (a dim, a backdrop, a side panel) is drawn on to the screen's
  // top and bottom where the screen is taller than the game, and takes presses there too.
  const auto insideOrAboveAndBelow = [&point, &inside](const SceneObject& o) {
    constexpr float kSlack = 0.5f;
    const float halfHeight = std::fabs(o.CanvasSize().y) * 0.5f;
    const bool fullHeight = o.CanvasCenter().y - halfHeight <= -Canvas::kHeight * 0.5f + kSlack &&
                            o.CanvasCenter().y + halfHeight >= Canvas::kHeight * 0.5f - kSlack;
    if (!fullHeight) return inside(o);
    return std::fabs(point.x - o.CanvasCenter().x) <= std::fabs(o.CanvasSize().x) * 0.5f;
  };
  // What is drawn nowhere takes no pointer: beside the game's column, or outside the scroll
  // view that clips it.
  if (std::fabs(point.x) > Canvas::kWidth * 0.5f || !insideOrAboveAndBelow(object)) return false;
  for (const SceneObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
    if (o->GetComponent<ScrollView>() != nullptr && !inside(*o)) return false;
  }
  return true;
}

SceneObject* EventSystem::TargetAt(Vec2 screenPoint) const {
  const SceneRenderer renderer(_engine);
  const std::vector<SceneObject*> targets = renderer.PointerTargets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (Contains(**it, screenPoint)) return *it;
  }
  return nullptr;
}

void EventSystem::Handle(const platform::InputEvent& event) {
  using Type = platform::InputEvent::Type;
  const Vec2 point{event.x, event.y};
  switch (event.type) {
    case Type::PointerDown: Down(point); break;
    case Type::PointerMove: Move(point); break;
    case Type::PointerUp: Up(point); break;
    case Type::Wheel: Wheel(event); break;
    default: break;
  }
}

void EventSystem::Down(Vec2 point) {
  SceneObject* target = TargetAt(point);
  _button = MakeHandle(FindUp<Button>(target));
  _handler = MakeHandle(FindUp<PointerHandler>(target));
  _scroll = MakeHandle(FindUp<ScrollView>(target));
  _downPoint = point;
  _lastPoint = point;
  _held = true;
  _scrolled = false;
  if (Button* button = _button.Get()) button->SetPressedVisual(true);
  if (PointerHandler* handler = _handler.Get(); handler != nullptr && handler->onDown) handler->onDown(point);
}

void EventSystem::Move(Vec2 point) {
  if (!_held) return;
  if (PointerHandler* handler = _handler.Get(); handler != nullptr && handler->onDrag) handler->onDrag(point);
  if (ScrollView* scroll = _scroll.Get()) {
    if ((point - _downPoint).Length() > kScrollThreshold) _scrolled = true;
    if (_scrolled) {
      const float scale = CanvasMapping::ForScreen(_engine.ScreenSize()).scale;
      // Screen y runs down, canvas y up.
      scroll->DragBy((point.x - _lastPoint.x) / scale, (_lastPoint.y - point.y) / scale);
    }
  }
  _lastPoint = point;
}

// The wheel moves the list under the pointer: turned toward the player (down) or right, it shows
// what lies further along, whichever way the list runs.
void EventSystem::Wheel(const platform::InputEvent& event) {
  ScrollView* scroll = FindUp<ScrollView>(TargetAt({event.x, event.y}));
  if (scroll != nullptr) scroll->ScrollAlong((event.wheelX - event.wheelY) * kWheelStep);
}

void EventSystem::Up(Vec2 point) {
  if (!_held) return;
  _held = false;
  if (PointerHandler* handler = _handler.Get(); handler != nullptr && handler->onUp) handler->onUp(point);
  if (Button* button = _button.Get()) {
    button->SetPressedVisual(false);
    if (!_scrolled && Contains(button->Owner(), point)) button->Press();
  }
  _button = {};
  _handler = {};
  _scroll = {};
}

}  // namespace engine
