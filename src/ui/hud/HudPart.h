#pragma once
#include <string>

#include "engine/SceneObject.h"
#include "platform/Log.h"

namespace glyphora {

// Finds the object at `path` under `root`; a missing one is logged with its full path.
inline engine::SceneObject* FindHudObject(engine::SceneObject& root, const std::string& path) {
  engine::SceneObject* found = root.Find(path);
  if (found == nullptr) platform::LogWarning("HUD: missing object \"" + root.Path() + "/" + path + "\"");
  return found;
}

// Finds component T on the object at `path` under `root`; a missing object or component is
// logged with its full path.
template <class T>
T* FindHudPart(engine::SceneObject& root, const std::string& path) {
  engine::SceneObject* found = FindHudObject(root, path);
  if (found == nullptr) return nullptr;
  T* part = found->GetComponent<T>();
  if (part == nullptr) platform::LogWarning("HUD: \"" + found->Path() + "\" lacks a required component");
  return part;
}

}  // namespace glyphora
