/*
 * Turns a picture index into what an interface image shows. OnCreated finds the image on the same
 * object, Configure fills the list from the layout, and SetSprite draws on both.
 */
#include "board/SpriteChangeController.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Image.h"
#include "platform/Log.h"

namespace glyphora {

void SpriteChangeController::OnCreated() {
  _image = Owner().GetComponent<engine::Image>();
  if (_image == nullptr) platform::LogWarning("SpriteChangeController: \"" + Owner().Path() + "\" has no Image");
}

void SpriteChangeController::Configure(const nlohmann::json& fields) {
  const auto it = fields.find("pictures");
  if (it == fields.end() || !it->is_array()) return;
  engine::Resources& resources = engine::Engine::Get().GetResources();
  _sprite.clear();
  // An entry that is not a string becomes null instead of being skipped, so later pictures keep
  // their index.
  for (const auto& path : *it) _sprite.push_back(path.is_string() ? resources.LoadPicture(path.get<std::string>()) : nullptr);
}

void SpriteChangeController::SetSprite(int index, bool isSetNativeSize) {
  // Stored before any check, so GetSpriteIndex returns the last index asked for even when no
  // picture could be shown.
  _spriteIndex = index;
  if (_image == nullptr) return;
  if (_sprite.empty()) {
    _image->ShowBankPicture(index);
  } else if (index >= 0 && index < static_cast<int>(_sprite.size())) {
    _image->SetPicture(_sprite[static_cast<std::size_t>(index)]);
  } else {
    platform::LogWarning("SpriteChangeController: \"" + Owner().Path() + "\" has no picture " + std::to_string(index));
    _image->SetPicture(nullptr);
  }
  if (isSetNativeSize) _image->SetNativeSize();
}

}  // namespace glyphora
