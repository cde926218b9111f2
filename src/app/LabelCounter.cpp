/*
 * Finds its label and button once on creation, then lets the button's listener drive the count;
 * the label path must be configured before that.
 */
#include "app/LabelCounter.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/Log.h"

namespace glyphora {

void LabelCounter::Configure(const nlohmann::json& fields) { _labelPath = fields.value("label", ""); }

void LabelCounter::OnCreated() {
  engine::SceneObject* label = engine::Engine::Get().Find(_labelPath);
  _label = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
  if (_label == nullptr) platform::LogWarning("LabelCounter: missing label \"" + _labelPath + "\"");
  auto* button = Owner().GetComponent<engine::Button>();
  if (button == nullptr) {
    platform::LogWarning("LabelCounter: \"" + Owner().Path() + "\" has no button");
    return;
  }
  button->AddListener(*this, [this] {
    ++_count;
    // A missing label does not stop the counting: Count() still rises by one per press, only
    // nothing is displayed.
    if (_label != nullptr) _label->SetText(std::to_string(_count));
  });
}

}  // namespace glyphora
