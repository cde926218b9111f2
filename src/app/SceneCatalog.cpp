/*
 * Reads the scene folder once on construction and answers from that list, so a scene file added
 * later is not seen.
 */
#include "app/SceneCatalog.h"

#include <algorithm>

namespace glyphora {

SceneCatalog::SceneCatalog(const std::filesystem::path& assetRoot) : _folder(assetRoot / "Scenes") {
  std::error_code error;
  // A missing or unreadable folder sets the error instead of throwing, which leaves the list
  // empty.
  for (std::filesystem::directory_iterator it(_folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& file = it->path();
    if (file.extension() == ".json" && it->is_regular_file(error)) _names.push_back(file.stem().string());
  }
  // Directory iteration has no specified order; sorting keeps the scene list in the message
  // stable.
  std::sort(_names.begin(), _names.end());
}

bool SceneCatalog::Contains(const std::string& name) const {
  return std::find(_names.begin(), _names.end(), name) != _names.end();
}

std::string SceneCatalog::UnknownSceneMessage(const std::string& name) const {
  if (_names.empty()) return "no scenes in " + _folder.string() + " (is --assets the built asset folder?)";
  std::string list;
  for (const std::string& scene : _names) list += (list.empty() ? "" : ", ") + scene;
  return "unknown scene \"" + name + "\"; the scenes are " + list;
}

}  // namespace glyphora
