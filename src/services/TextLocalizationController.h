#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace glyphora {

// Sits on a text label and fills it from the string table by a text id, in the current
// language's bold or light font. Layout fields: "localizationId" (text id), "isBold".
class TextLocalizationController final : public engine::ComponentOf<TextLocalizationController> {
 public:
  // Fills the label with `stringId` and remembers it as the label's id.
  void SetLocalizationString(const std::string& stringId);
  void SetLocalizationStringWithReplace(const std::string& stringId, std::string_view oldValue, std::string_view newValue);

  const std::string& LocalizationId() const { return _localizationId; }
  bool IsBold() const { return _isBold; }
  void SetBold(bool isBold) { _isBold = isBold; }
  engine::Text* Label() const { return _text; }

  void OnCreated() override;
  // Fills the label from the id given with the scene, unless a caller filled it already.
  void OnStarted() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  engine::Text* TakeOwnLabel();

  // The label once it has been filled; empty until then. Always the label of this object, so a
  // copy re-binds to the copy's own label.
  engine::Text* _text = nullptr;
  std::string _localizationId;
  bool _isBold = false;
};

}  // namespace glyphora
