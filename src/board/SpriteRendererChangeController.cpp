/*
 * Shows pictures by index on a sprite renderer in the scene. OnCreated finds the renderer on the
 * same object and Configure loads the list; SetSprite falls back to the renderer's picture bank
 * while that list is empty.
 */
#include "board/SpriteRendererChangeController.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/SpriteRenderer.h"
#include "platform/Log.h"

namespace glyphora {

void SpriteRendererChangeController::OnCreated() {
  _renderer = Owner().GetComponent<engine::SpriteRenderer>();
  if (_renderer == nullptr) platform::LogWarning("SpriteRendererChangeController: \"" + Owner().Path() + "\" has no SpriteRenderer");
}

void SpriteRendererChangeController::Configure(const nlohmann::json& fields) {
  const auto it = fields.find("pictures");
  if (it == fields.end() || !it->is_array()) return;
  engine::Resources& resources = engine::Engine::Get().GetResources();
  // Reached only when the layout has a pictures array; otherwise the present list stays.
  _sprite.clear();
  // Null stands in for an entry that is not a string, which keeps the following indexes in place.
  for (const auto& path : *it) _sprite.push_back(path.is_string() ? resources.LoadPicture(path.get<std::string>()) : nullptr);
}

void SpriteRendererChangeController::SetSprite(int spriteIndex) {
  _spriteIndex = spriteIndex;
  if (_renderer == nullptr) return;
  if (_sprite.empty()) {
    _renderer->ShowBankPicture(spriteIndex);
    return;
  }
  // An index outside the list removes the picture, so the old one does not stay visible.
  if (spriteIndex < 0 || spriteIndex >= static_cast<int>(_sprite.size())) {
    platform::LogWarning("SpriteRendererChangeController: \"" + Owner().Path() + "\" has no picture " + std::to_string(spriteIndex));
    _renderer->SetPicture(nullptr);
    return;
  }
  _renderer->SetPicture(_sprite[static_cast<std::size_t>(spriteIndex)]);
}

}  // namespace glyphora
