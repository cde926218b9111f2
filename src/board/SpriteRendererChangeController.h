#pragma once
#include <vector>

#include "engine/Component.h"

namespace engine {
class SpriteRenderer;
struct Picture;
}  // namespace engine

namespace glyphora {

// Switches the picture of its object's scene sprite by index. The pictures are its own list
// ("pictures" in the layout) or, when that is empty, the sprite's picture bank.
class SpriteRendererChangeController final : public engine::ComponentOf<SpriteRendererChangeController> {
 public:
  void SetSprite(int spriteIndex);
  int GetSpriteIndex() const { return _spriteIndex; }
  engine::SpriteRenderer* Renderer() const { return _renderer; }

  void OnCreated() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  std::vector<const engine::Picture*> _sprite;
  engine::SpriteRenderer* _renderer = nullptr;
  int _spriteIndex = -1;
};

}  // namespace glyphora
