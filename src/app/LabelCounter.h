#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace glyphora {

// Counts presses of the button on its object into a label (the demo layout's button).
class LabelCounter final : public engine::ComponentOf<LabelCounter> {
 public:
  void OnCreated() override;
  void Configure(const nlohmann::json& fields) override;
  int Count() const { return _count; }

 private:
  std::string _labelPath;
  engine::Text* _label = nullptr;
  int _count = 0;
};

}  // namespace glyphora
