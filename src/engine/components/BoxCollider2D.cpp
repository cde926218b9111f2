/*
 * Tests world points against an axis-aligned box whose size and offset scale with its object;
 * points on the edge count as inside.
 */
#include "engine/components/BoxCollider2D.h"

#include <cmath>

#include "engine/JsonFields.h"
#include "engine/SceneObject.h"

namespace engine {

bool BoxCollider2D::Contains(Vec2 worldPoint) const {
  const Vec3 position = Owner().WorldPosition();
  const Vec3 scale = Owner().WorldScale();
  const float cx = position.x + _offset.x * scale.x;
  const float cy = position.y + _offset.y * scale.y;
  // A mirrored object has negative scale, so the extent is made positive: size 2 at scale -3 gives
  // half-width 3.
  const float halfW = std::fabs(_size.x * scale.x) * 0.5f;
  const float halfH = std::fabs(_size.y * scale.y) * 0.5f;
  return std::fabs(worldPoint.x - cx) <= halfW && std::fabs(worldPoint.y - cy) <= halfH;
}

void BoxCollider2D::Configure(const nlohmann::json& fields) {
  _size = json::Vec2Field(fields, "size", _size);
  _offset = json::Vec2Field(fields, "offset", _offset);
}

}  // namespace engine
