#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

class SceneObject;

// A horizontal or vertical viewport over a larger content child. The normalized position runs
// from 0 (start: left or top) to 1 (end: right or bottom); dragging the view moves it.
class ScrollView final : public ComponentOf<ScrollView> {
 public:
  enum class Direction { Horizontal, Vertical };

  Direction GetDirection() const { return _direction; }
  float NormalizedPosition() const { return _position; }
  void SetNormalizedPosition(float position);
  SceneObject* Content() const { return _content; }
  // Moves the content by a drag step in canvas units (y up), as far as the content reaches.
  void DragBy(float canvasDx, float canvasDy);
  // Moves the view `canvasUnits` further along its content (negative: back), as far as it reaches.
  void ScrollAlong(float canvasUnits);

  void OnCreated() override;
  void OnUpdate(float deltaTime) override;
  void Configure(const nlohmann::json& fields) override;

 private:
  float Overflow() const;
  void ApplyPosition();

  Direction _direction = Direction::Vertical;
  std::string _contentPath = "Content";
  SceneObject* _content = nullptr;
  float _position = 0;
};

}  // namespace engine
