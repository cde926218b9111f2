#pragma once
#include <vector>

#include "engine/Component.h"

namespace engine {
class Image;
struct Picture;
}  // namespace engine

namespace glyphora {

// Switches the picture of its object's interface image by index (the play-scene background,
// one picture per age). The pictures are its own list ("pictures" in the layout) or, when that
// is empty, the image's picture bank.
class SpriteChangeController final : public engine::ComponentOf<SpriteChangeController> {
 public:
  // Shows picture `index`; with isSetNativeSize the image takes the picture's own size.
  void SetSprite(int index, bool isSetNativeSize);
  int GetSpriteIndex() const { return _spriteIndex; }
  engine::Image* GetImage() const { return _image; }

  void OnCreated() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  std::vector<const engine::Picture*> _sprite;
  engine::Image* _image = nullptr;
  int _spriteIndex = 0;
};

}  // namespace glyphora
