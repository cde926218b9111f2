/*
 * Places a content child inside its viewport according to one normalized position. Drags and
 * scrolls in canvas units are divided by the overflow, the length by which the content exceeds the
 * view, and end in SetNormalizedPosition, which clamps and calls ApplyPosition. The child is
 * looked up in OnCreated, by the path that Configure may have set.
 */
#include "engine/components/ScrollView.h"

#include <algorithm>

#include "engine/JsonFields.h"
#include "engine/SceneObject.h"
#include "platform/Log.h"

namespace engine {

void ScrollView::OnCreated() {
  Owner().SetHasRect(true);
  _content = Owner().Find(_contentPath);
  if (_content == nullptr) platform::LogWarning("ScrollView: missing content \"" + Owner().Path() + "/" + _contentPath + "\"");
  ApplyPosition();
}

// Applied each frame so that a changed size of the view or content takes effect without a scroll.
void ScrollView::OnUpdate(float) { ApplyPosition(); }

float ScrollView::Overflow() const {
  if (_content == nullptr) return 0;
  const Vec2 view = Owner().Rect().size;
  const Vec2 content = _content->Rect().size;
  return std::max(0.0f, _direction == Direction::Horizontal ? content.x - view.x : content.y - view.y);
}

void ScrollView::SetNormalizedPosition(float position) {
  _position = std::clamp(position, 0.0f, 1.0f);
  ApplyPosition();
}

void ScrollView::DragBy(float canvasDx, float canvasDy) {
  const float overflow = Overflow();
  // Content that fits has nothing to scroll, and the division below needs a positive overflow.
  if (overflow <= 0) return;
  // Dragging left (or up) moves the content with the pointer and reveals what lies further along.
  const float step = _direction == Direction::Horizontal ? -canvasDx : canvasDy;
  SetNormalizedPosition(_position + step / overflow);
}

void ScrollView::ScrollAlong(float canvasUnits) {
  const float overflow = Overflow();
  if (overflow > 0) SetNormalizedPosition(_position + canvasUnits / overflow);
}

void ScrollView::ApplyPosition() {
  if (_content == nullptr) return;
  // The content's pivot sits at its start edge; the view shows the slice at the position.
  const Vec2 view = Owner().Rect().size;
  const Vec2 content = _content->Rect().size;
  // A content of 1000 in a view of 600 overflows by 400; at position 0.25 it is shifted by 100, to
  // the left or up.
  const float offset = Overflow() * _position;
  if (_direction == Direction::Horizontal) {
    _content->Rect().anchor = {0, 0.5f};
    _content->Rect().pivot = {0, 0.5f};
    _content->SetLayoutPosition({-offset, 0});
    (void)content;
  } else {
    _content->Rect().anchor = {0.5f, 1};
    _content->Rect().pivot = {0.5f, 1};
    _content->SetLayoutPosition({0, offset});
  }
  (void)view;
}

void ScrollView::Configure(const nlohmann::json& fields) {
  // An absent or unknown direction selects vertical rather than keeping the current one.
  _direction = json::String(fields, "direction", "vertical") == "horizontal" ? Direction::Horizontal : Direction::Vertical;
  _contentPath = json::String(fields, "content", _contentPath);
  _position = json::Float(fields, "position", _position);
}

}  // namespace engine
