#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace glyphora {

// The scenes a run can start with: the layouts in the asset folder's Scenes/ ("PlayScene" is
// Scenes/PlayScene.json).
class SceneCatalog {
 public:
  explicit SceneCatalog(const std::filesystem::path& assetRoot);

  bool Contains(const std::string& name) const;
  // The scene names in order, or empty when the folder has none.
  const std::vector<std::string>& Names() const { return _names; }
  // Why `name` cannot be started, naming the scenes there are; one line.
  std::string UnknownSceneMessage(const std::string& name) const;

 private:
  std::filesystem::path _folder;
  std::vector<std::string> _names;
};

}  // namespace glyphora
