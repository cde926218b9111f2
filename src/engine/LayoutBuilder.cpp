/*
 * Turns a layout entry into a tree of scene objects. Build starts from the template named in
 * "prefab", or from a new object, then applies the entry's own fields, components and children on
 * top. It recurses both into templates and down through children. Unusable parts are skipped or
 * replaced by defaults, so the rest of the tree still gets built.
 */
#include "engine/LayoutBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/JsonFields.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Stops templates that name each other from recursing without end: one that names itself is
// expanded 16 times, at depths 0 to 15, and the next attempt logs a warning.
constexpr int kMaxTemplateDepth = 16;

}  // namespace

std::unique_ptr<SceneObject> LayoutBuilder::Build(const nlohmann::json& entry, const std::string& where) const {
  if (!entry.is_object()) {
    platform::LogWarning("layout " + where + ": an object entry is not a JSON object");
    return nullptr;
  }
  std::unique_ptr<SceneObject> object;
  if (auto it = entry.find("prefab"); it != entry.end() && it->is_string()) {
    const std::string path = it->get<std::string>();
    const nlohmann::json* base = _resources.LoadTemplate(path);
    if (base != nullptr && _depth < kMaxTemplateDepth) {
      auto& self = const_cast<LayoutBuilder&>(*this);
      // The depth is a member so that it also counts templates reached through a template's
      // children. It drops back afterwards, so sibling entries start from the same depth.
      ++self._depth;
      object = Build(*base, path);
      --self._depth;
    } else if (base != nullptr) {
      platform::LogWarning("layout " + where + ": templates nest too deeply at \"" + path + "\"");
    }
  }
  // Also the way on when the template did not load, nests too deeply or is not a JSON object; the
  // entry's own settings still apply.
  if (!object) object = std::make_unique<SceneObject>(json::String(entry, "name", "Object"));
  ApplyFields(*object, entry, where);
  AddComponents(*object, entry, where);
  if (auto it = entry.find("children"); it != entry.end() && it->is_array()) {
    for (const nlohmann::json& child : *it) {
      // A child that is not an object comes back null, already logged, and its siblings are kept.
      if (auto built = Build(child, where)) object->AddChild(std::move(built));
    }
  }
  return object;
}

void LayoutBuilder::ApplyFields(SceneObject& object, const nlohmann::json& entry, const std::string& where) const {
  // Without this check an unnamed entry would still call SetName; with it, the template's name is
  // left alone.
  if (entry.contains("name")) object.SetName(json::String(entry, "name", object.Name()));
  if (entry.contains("active")) object.SetActive(json::Bool(entry, "active", true));
  if (auto it = entry.find("rect"); it != entry.end() && it->is_object()) {
    object.SetHasRect(true);
    RectLayout& rect = object.Rect();
    // A missing "pos" becomes a null JSON value, which ToVec2 answers with the present position;
    // the other rect fields work the same way.
    rect.anchoredPosition = json::ToVec2(it->value("pos", nlohmann::json()), rect.anchoredPosition);
    rect.size = json::ToVec2(it->value("size", nlohmann::json()), rect.size);
    rect.anchor = json::ToVec2(it->value("anchor", nlohmann::json()), rect.anchor);
    rect.pivot = json::ToVec2(it->value("pivot", nlohmann::json()), rect.pivot);
  }
  if (auto it = entry.find("position"); it != entry.end()) object.SetLocalPosition(json::ToVec3(*it, object.LocalPosition()));
  if (auto it = entry.find("scale"); it != entry.end()) object.SetLocalScale(json::ToScale(*it, object.LocalScale()));
  if (auto it = entry.find("rotation"); it != entry.end() && it->is_number()) object.SetRotation(it->get<float>());
}

void LayoutBuilder::AddComponents(SceneObject& object, const nlohmann::json& entry, const std::string& where) const {
  const auto it = entry.find("components");
  if (it == entry.end() || !it->is_array()) return;
  for (const nlohmann::json& fields : *it) {
    const std::string type = json::String(fields, "type", "");
    std::unique_ptr<Component> component = _registry.Make(type);
    if (!component) {
      platform::LogWarning("layout " + where + ": unknown component type \"" + type + "\" on \"" + object.Name() + "\"");
      continue;
    }
    Component& attached = object.AttachComponent(std::move(component));
    attached.Configure(fields);
  }
}

}  // namespace engine
