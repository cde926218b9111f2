/*
 * Loads a world sprite's pictures through the engine's resources, singly or as a bank, and reads
 * its tint, draw order and flip from layout fields.
 */
#include "engine/components/SpriteRenderer.h"

#include "engine/Engine.h"
#include "engine/JsonFields.h"

namespace engine {

void SpriteRenderer::SetPicture(const std::string& path) { _picture = Engine::Get().GetResources().LoadPicture(path); }

void SpriteRenderer::ShowBankPicture(int index) { _picture = _bank.Select(index, "SpriteRenderer \"" + Owner().Path() + "\""); }

void SpriteRenderer::Configure(const nlohmann::json& fields) {
  Resources& resources = Engine::Get().GetResources();
  // An absent or empty path keeps the current picture instead of clearing it.
  if (const std::string picture = json::String(fields, "picture", ""); !picture.empty()) {
    _picture = resources.LoadPicture(picture);
  }
  if (auto it = fields.find("pictures"); it != fields.end() && it->is_array()) _bank.Load(*it, resources);
  _color = json::ColorField(fields, "color", _color);
  _order = json::Int(fields, "order", _order);
  _flipX = json::Bool(fields, "flipX", _flipX);
}

}  // namespace engine
