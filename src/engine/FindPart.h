#pragma once
#include <string>
#include <string_view>

#include "engine/SceneObject.h"
#include "platform/Log.h"

namespace engine {

// The component T of the object at `path` below `root`, as components bind their parts once
// when created. When the object or its component is missing it gives null and logs a warning
// naming `who` and the full path, so a broken layout is found from the log.
template <class T>
T* FindPart(const SceneObject& root, std::string_view path, std::string_view who) {
  SceneObject* object = root.Find(path);
  T* part = object != nullptr ? object->GetComponent<T>() : nullptr;
  if (part == nullptr) {
    platform::LogWarning(std::string(who) + ": missing \"" + root.Path() + "/" + std::string(path) + "\"");
  }
  return part;
}

}  // namespace engine
