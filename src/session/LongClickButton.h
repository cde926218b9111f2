#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace glyphora {

// One button of the direction pad. A short tap (released before the hold time) runs its press
// action; a press held longer makes the pad movable (scale 1.3) and a drag then carries the pad
// with the pointer; the drag's end puts the pad down at its resting scale 1.1. Pointer events
// come from the object's PointerHandler; a drag begins once the pointer has moved more than
// kDragThresholdPixels from where it went down. Layout field: "requiredHoldTime" (seconds).
// The highlight image is the child "Highlight".
class LongClickButton final : public engine::ComponentOf<LongClickButton> {
 public:
  static constexpr float kRestingScale = 1.1f;
  static constexpr float kMovableScale = 1.3f;
  static constexpr float kHighlightSeconds = 0.1f;
  static constexpr float kDragThresholdPixels = 10;
  static constexpr float kDefaultHoldTime = 0.5f;

  static LongClickButton* GetSharedInstance() { return _sharedInstance; }

  // The action of a short tap; the pad binds each button to its direction.
  void SetOnLongClick(std::function<void()> onLongClick) { _onLongClick = std::move(onLongClick); }
  void SetPad(engine::SceneObject* pad) { _pad = pad; }
  // Ends a press without running the action.
  void Reset();

  // The engine's pointer events on the button (screen pixels).
  void OnPointerDown();
  void OnPointerUp();
  void OnBeginDrag();
  void OnDrag(engine::Vec2 screenPixels);
  void OnEndDrag();

  bool IsPointerDown() const { return _pointerDown; }
  bool IsPointerMove() const { return _pointerMove; }
  bool IsDragging() const { return _isDragging; }
  float GetPointerDownTimer() const { return _pointerDownTimer; }
  float GetRequiredHoldTime() const { return _requiredHoldTime; }
  engine::Image* GetButtonImage() const { return _buttonImage; }

  void OnCreated() override;
  void OnUpdate(float deltaTime) override;
  void OnDestroyed() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  void BindPointerHandler();
  engine::Routine HighlightRoutine();
  void StartHighlight();

  static LongClickButton* _sharedInstance;

  engine::Image* _buttonImage = nullptr;
  engine::SceneObject* _pad = nullptr;
  bool _pointerDown = false;
  bool _pointerMove = false;
  float _pointerDownTimer = 0;
  float _requiredHoldTime = kDefaultHoldTime;
  std::function<void()> _onLongClick;
  bool _isDragging = false;
  // Where the pointer went down, to tell a drag from a press that wobbles.
  engine::Vec2 _downPoint;
  bool _pressTracked = false;
};

}  // namespace glyphora
