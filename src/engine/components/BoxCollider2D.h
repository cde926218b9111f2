#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A rectangle in world units around its object, for hit tests at world points.
class BoxCollider2D final : public ComponentOf<BoxCollider2D> {
 public:
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size) { _size = size; }
  Vec2 Offset() const { return _offset; }
  bool Contains(Vec2 worldPoint) const;
  void Configure(const nlohmann::json& fields) override;

 private:
  Vec2 _size{1, 1};
  Vec2 _offset;
};

}  // namespace engine
