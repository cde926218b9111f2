/*
 * Ties a label to a text id and lets LocalizationManager fill it. The pointer _text doubles as a
 * mark: once a Set method has found the label, OnStarted does nothing, so text set by a caller
 * before the start is not overwritten by the layout's id. Configure only stores values, so it must
 * run before OnStarted to affect the first fill.
 */
#include "services/TextLocalizationController.h"

#include "engine/JsonFields.h"
#include "engine/SceneObject.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/LocalizationManager.h"

namespace glyphora {

void TextLocalizationController::OnCreated() {
  // A copy of a filled label keeps its text: point at the copy's own label.
  if (_text != nullptr) _text = Owner().GetComponent<engine::Text>();
}

engine::Text* TextLocalizationController::TakeOwnLabel() {
  if (_text == nullptr) {
    _text = Owner().GetComponent<engine::Text>();
    // _text stays null in this case, so the next call searches and warns again.
    if (_text == nullptr) platform::LogWarning("TextLocalizationController: \"" + Owner().Path() + "\" has no label");
  }
  return _text;
}

void TextLocalizationController::OnStarted() {
  if (_text != nullptr) return;
  engine::Text* label = TakeOwnLabel();
  // A label without an id is filled by code later; there is nothing to look up yet.
  if (_localizationId.empty()) return;
  LocalizationManager::GetSharedInstance().SetLabelLocalization(_localizationId, _isBold, label);
}

void TextLocalizationController::SetLocalizationString(const std::string& stringId) {
  engine::Text* label = TakeOwnLabel();
  _localizationId = stringId;
  LocalizationManager::GetSharedInstance().SetLabelLocalization(stringId, _isBold, label);
}

void TextLocalizationController::SetLocalizationStringWithReplace(const std::string& stringId, std::string_view oldValue,
                                                                  std::string_view newValue) {
  engine::Text* label = TakeOwnLabel();
  // Only the id is remembered; the replacement pair is not, so a later fill by id alone would show
  // the placeholder.
  _localizationId = stringId;
  LocalizationManager::GetSharedInstance().SetLabelLocalizationWithReplace(stringId, _isBold, label, oldValue, newValue);
}

void TextLocalizationController::Configure(const nlohmann::json& fields) {
  _localizationId = engine::json::String(fields, "localizationId", _localizationId);
  _isBold = engine::json::Bool(fields, "isBold", _isBold);
}

}  // namespace glyphora
