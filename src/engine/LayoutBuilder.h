#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class SceneObject;
class ComponentRegistry;
class Resources;

// Builds object trees from layout JSON (scenes and templates). The objects are not created yet:
// the engine adopts the tree into the scene and then calls OnCreated.
class LayoutBuilder {
 public:
  LayoutBuilder(const ComponentRegistry& registry, Resources& resources) : _registry(registry), _resources(resources) {}

  // One object entry (with its children). `where` names the file for log lines.
  std::unique_ptr<SceneObject> Build(const nlohmann::json& entry, const std::string& where) const;

 private:
  void ApplyFields(SceneObject& object, const nlohmann::json& entry, const std::string& where) const;
  void AddComponents(SceneObject& object, const nlohmann::json& entry, const std::string& where) const;

  const ComponentRegistry& _registry;
  Resources& _resources;
  int _depth = 0;
};

}  // namespace engine
