/*
 * Drives one button of a movable pad from pointer events and frame time. The handlers set in
 * BindPointerHandler turn raw down, drag and up events into OnPointerDown, OnBeginDrag, OnDrag,
 * OnPointerUp and OnEndDrag, while OnUpdate measures the hold. A release before the hold time runs
 * the action; a completed hold lets a following drag carry the pad. A drag ends the press, so its
 * release cannot also count as a tap.
 */
#include "session/LongClickButton.h"

#include <nlohmann/json.hpp>

#include "engine/CanvasMapping.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/components/Image.h"
#include "engine/components/PointerHandler.h"
#include "platform/Log.h"
#include "session/ControllerManager.h"

namespace glyphora {

LongClickButton* LongClickButton::_sharedInstance = nullptr;

// Each button overwrites the shared pointer here, so it names the one created last.
void LongClickButton::OnCreated() {
  _sharedInstance = this;
  engine::SceneObject* highlight = Owner().Find("Highlight");
  _buttonImage = highlight != nullptr ? highlight->GetComponent<engine::Image>() : nullptr;
  if (_buttonImage == nullptr) platform::LogWarning("LongClickButton: missing image \"" + Owner().Path() + "/Highlight\"");
  BindPointerHandler();
}

void LongClickButton::BindPointerHandler() {
  engine::PointerHandler* handler = Owner().GetComponent<engine::PointerHandler>();
  if (handler == nullptr) handler = &Owner().AddComponent<engine::PointerHandler>();
  // The callbacks hold a handle instead of a raw pointer, because they may be called after this
  // component is gone; Get then gives null and the event is dropped.
  const engine::Handle<LongClickButton> self = engine::MakeHandle(this);
  handler->onDown = [self](engine::Vec2 point) {
    LongClickButton* button = self.Get();
    if (button == nullptr) return;
    button->_downPoint = point;
    button->_pressTracked = true;
    button->OnPointerDown();
  };
  handler->onDrag = [self](engine::Vec2 point) {
    LongClickButton* button = self.Get();
    if (button == nullptr || !button->_pressTracked) return;
    // An offset of (6, 8) has length 10 and is still a press; (6, 9) starts the drag. Once
    // dragging, moves back inside the threshold count too.
    if (!button->_isDragging && (point - button->_downPoint).Length() <= kDragThresholdPixels) return;
    if (!button->_isDragging) button->OnBeginDrag();
    button->OnDrag(point);
  };
  handler->onUp = [self](engine::Vec2) {
    LongClickButton* button = self.Get();
    if (button == nullptr) return;
    button->_pressTracked = false;
    // As with the engine's interface events: the release first, then the end of a drag.
    button->OnPointerUp();
    if (button->_isDragging) button->OnEndDrag();
  };
}

void LongClickButton::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void LongClickButton::Configure(const nlohmann::json& fields) {
  if (const auto it = fields.find("requiredHoldTime"); it != fields.end()) {
    // A hold time of 0 would make OnPointerUp return on every release, so no tap would ever run;
    // such values keep the previous time.
    if (it->is_number() && it->get<float>() > 0) {
      _requiredHoldTime = it->get<float>();
    } else {
      platform::LogWarning("LongClickButton: \"requiredHoldTime\" must be a positive number; keeping " +
                           std::to_string(_requiredHoldTime));
    }
  }
}

void LongClickButton::OnUpdate(float deltaTime) {
  if (!_pointerDown) return;
  _pointerDownTimer += deltaTime;
  // The _pointerMove test makes the scale change once per hold instead of on each later frame.
  if (_pointerDownTimer > _requiredHoldTime && !_pointerMove) {
    _pointerMove = true;
    if (_pad != nullptr) _pad->SetLocalScale(kMovableScale);
  }
}

void LongClickButton::OnPointerDown() { _pointerDown = true; }

void LongClickButton::OnPointerUp() {
  if (!_pointerDown || _pointerDownTimer >= _requiredHoldTime) return;
  if (_onLongClick) _onLongClick();
  _pointerDown = false;
  _pointerDownTimer = 0;
  StartHighlight();
}

void LongClickButton::OnBeginDrag() {
  _isDragging = true;
  // Clearing the press stops the hold timer, so a drag begun too early does not become movable
  // halfway.
  _pointerDown = false;
}

void LongClickButton::OnDrag(engine::Vec2 screenPixels) {
  if (!_pointerMove || !_isDragging || _pad == nullptr) return;
  // The interface's world space is the reference canvas; the pad's pivot follows the pointer.
  engine::Engine& engine = engine::Engine::Get();
  const engine::Vec2 canvas = engine::CanvasMapping::ForScreen(engine.ScreenSize()).ToCanvas(screenPixels);
  // Only x and y follow the pointer; the pad keeps its own depth.
  _pad->SetWorldPosition({canvas.x, canvas.y, _pad->WorldPosition().z});
  // Past the window's edge it could not be pressed or dragged back.
  ControllerManager::KeepOnScreen(*_pad);
}

void LongClickButton::OnEndDrag() {
  _isDragging = false;
  _pointerMove = false;
  if (_pad != nullptr) _pad->SetLocalScale(kRestingScale);
  _pointerDown = false;
  _pointerDownTimer = 0;
  StartHighlight();
  if (ControllerManager* pad = ControllerManager::GetSharedInstance()) pad->OnPadMoved();
}

void LongClickButton::Reset() {
  _pointerDown = false;
  _pointerDownTimer = 0;
  StartHighlight();
}

void LongClickButton::StartHighlight() {
  // An inactive button starts no routine, and its highlight keeps its present alpha.
  if (Owner().IsActiveInHierarchy()) StartRoutine(HighlightRoutine());
}

engine::Routine LongClickButton::HighlightRoutine() {
  co_await engine::WaitForSeconds(kHighlightSeconds);
  if (_buttonImage != nullptr) _buttonImage->SetAlpha(0);
}

}  // namespace glyphora
