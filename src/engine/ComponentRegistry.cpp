/*
 * Keeps component factories by name and runs them on request.
 */
#include "engine/ComponentRegistry.h"

namespace engine {

void ComponentRegistry::Register(std::string name, Factory factory) {
  // A repeated name replaces the earlier factory.
  _factories.insert_or_assign(std::move(name), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Make(std::string_view name) const {
  const auto it = _factories.find(name);
  if (it == _factories.end()) return nullptr;
  return it->second();
}

}  // namespace engine
