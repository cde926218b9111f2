#pragma once
#include "engine/Math.h"

namespace engine {

// The main orthographic camera. Size is half the view height in world units; the view width
// follows the screen's aspect. Screen points are in pixels, origin top left.
class Camera {
 public:
  Vec3 Position() const { return _position; }
  void SetPosition(Vec3 position) { _position = position; }
  float OrthographicSize() const { return _size; }
  void SetOrthographicSize(float size) { _size = size; }
  Color Background() const { return _background; }
  void SetBackground(Color color) { _background = color; }

  float PixelsPerUnit(float screenHeight) const { return screenHeight / (2.0f * _size); }
  Vec3 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;
  Vec2 WorldToScreen(Vec3 world, Vec2 screenSize) const;

 private:
  Vec3 _position{0, 0, -10};
  float _size = 6.67f;
  Color _background{0.08f, 0.09f, 0.12f, 1};
};

}  // namespace engine
