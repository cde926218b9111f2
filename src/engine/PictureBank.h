#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Picture;
class Resources;

// The pictures a sprite or image switches between by index, and the index shown last.
class PictureBank {
 public:
  const std::vector<const Picture*>& Pictures() const { return _pictures; }
  void Set(std::vector<const Picture*> pictures) { _pictures = std::move(pictures); }
  // Loads a layout's list of picture paths; a missing picture keeps its slot as none.
  void Load(const nlohmann::json& paths, Resources& resources);
  // The picture at `index`, or none (logged for `owner`) when the index is outside the bank.
  const Picture* Select(int index, const std::string& owner);
  int Index() const { return _index; }

 private:
  std::vector<const Picture*> _pictures;
  int _index = -1;
};

}  // namespace engine
