#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {

// Makes components by the type names of layout files ("SpriteRenderer", "PlayBoardController").
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  void Register(std::string name, Factory factory);
  template <class T>
  void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  // Null (and logged by the caller) for an unknown type.
  std::unique_ptr<Component> Make(std::string_view name) const;
  bool Knows(std::string_view name) const { return _factories.find(name) != _factories.end(); }

 private:
  std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace engine
