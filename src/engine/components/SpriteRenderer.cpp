#include "engine/components/SpriteRenderer.h"

#include "engine/Engine.h"
#include "engine/JsonFields.h"
#include "platform/Log.h"

namespace engine {

void SpriteRenderer::SetPicture(const std::string& path) { _picture = Engine::Get().GetResources().LoadPicture(path); }

void SpriteRenderer::ShowBankPicture(int index) {
  _bankIndex = index;
  if (index < 0 || index >= static_cast<int>(_bank.size())) {
    platform::LogWarning("SpriteRenderer \"" + Owner().Path() + "\": picture " + std::to_string(index) +
                         " is outside its bank of " + std::to_string(_bank.size()));
    _picture = nullptr;
    return;
  }
  _picture = _bank[static_cast<std::size_t>(index)];
}

void SpriteRenderer::Configure(const nlohmann::json& fields) {
  Resources& resources = Engine::Get().GetResources();
  if (const std::string picture = json::String(fields, "picture", ""); !picture.empty()) {
    _picture = resources.LoadPicture(picture);
  }
  if (auto it = fields.find("pictures"); it != fields.end() && it->is_array()) {
    _bank.clear();
    for (const auto& path : *it) _bank.push_back(path.is_string() ? resources.LoadPicture(path.get<std::string>()) : nullptr);
  }
  _color = json::ColorField(fields, "color", _color);
  _order = json::Int(fields, "order", _order);
  _flipX = json::Bool(fields, "flipX", _flipX);
}

}  // namespace engine
