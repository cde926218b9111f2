/*
 * Keeps a position-indexed list of picture pointers, filled from JSON through Resources, and
 * remembers the index last asked for.
 */
#include "engine/PictureBank.h"

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "platform/Log.h"

namespace engine {

void PictureBank::Load(const nlohmann::json& paths, Resources& resources) {
  _pictures.clear();
  for (const auto& path : paths) _pictures.push_back(path.is_string() ? resources.LoadPicture(path.get<std::string>()) : nullptr);
}

const Picture* PictureBank::Select(int index, const std::string& owner) {
  // Stored before the range check, so Index() gives the last index asked for even when it was
  // rejected.
  _index = index;
  if (index < 0 || index >= static_cast<int>(_pictures.size())) {
    platform::LogWarning(owner + ": picture " + std::to_string(index) + " is outside its bank of " +
                         std::to_string(_pictures.size()));
    return nullptr;
  }
  return _pictures[static_cast<std::size_t>(index)];
}

}  // namespace engine
