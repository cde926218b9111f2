#pragma once
#include "engine/Handle.h"
#include "engine/Math.h"
#include "platform/InputEvent.h"

namespace engine {

class Engine;
class SceneObject;
class Button;
class PointerHandler;
class ScrollView;

// Routes pointer events to interface elements: the topmost pointer target under the pointer
// finds the nearest button, pointer handler and scroll view above it. A button acts when the
// pointer goes up over it, unless the press turned into a scroll.
class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : _engine(engine) {}

  void Handle(const platform::InputEvent& event);
  // The topmost pointer target under a screen point, or null.
  SceneObject* TargetAt(Vec2 screenPoint) const;
  bool IsOverInterface(Vec2 screenPoint) const { return TargetAt(screenPoint) != nullptr; }

 private:
  void Down(Vec2 point);
  void Move(Vec2 point);
  void Up(Vec2 point);
  void Wheel(const platform::InputEvent& event);
  bool Contains(const SceneObject& object, Vec2 screenPoint) const;

  Engine& _engine;
  engine::Handle<Button> _button;
  engine::Handle<PointerHandler> _handler;
  engine::Handle<ScrollView> _scroll;
  Vec2 _downPoint;
  Vec2 _lastPoint;
  bool _held = false;
  bool _scrolled = false;
};

}  // namespace engine
