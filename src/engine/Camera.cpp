/*
 * Converts points between screen pixels and world units.
 */
#include "engine/Camera.h"

namespace engine {

Vec3 Camera::ScreenToWorld(Vec2 screen, Vec2 screenSize) const {
  const float ppu = PixelsPerUnit(screenSize.y);
  // Screen y grows downwards and world y upwards, hence the minus. The result lies on z = 0.
  return {_position.x + (screen.x - screenSize.x * 0.5f) / ppu, _position.y - (screen.y - screenSize.y * 0.5f) / ppu, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 screenSize) const {
  const float ppu = PixelsPerUnit(screenSize.y);
  return {screenSize.x * 0.5f + (world.x - _position.x) * ppu, screenSize.y * 0.5f - (world.y - _position.y) * ppu};
}

}  // namespace engine
