/*
 * Gives a label's object a rect and reads the label's layout fields; absent ones keep their value,
 * apart from the alignment.
 */
#include "engine/components/Text.h"

#include "engine/JsonFields.h"
#include "engine/SceneObject.h"

namespace engine {

void Text::OnCreated() { Owner().SetHasRect(true); }

void Text::Configure(const nlohmann::json& fields) {
  _text = json::String(fields, "text", _text);
  _font = json::String(fields, "font", _font);
  _size = json::Float(fields, "size", _size);
  _color = json::ColorField(fields, "color", _color);
  // Read with a fixed default, so an absent or unknown word centres the text even if another
  // alignment was set before.
  const std::string align = json::String(fields, "align", "center");
  _align = align == "left" ? platform::TextAlign::Left
           : align == "right" ? platform::TextAlign::Right
                              : platform::TextAlign::Center;
  _raycast = json::Bool(fields, "raycast", _raycast);
  _wrap = json::Bool(fields, "wrap", _wrap);
  _fitGroup = json::String(fields, "fitGroup", _fitGroup);
}

}  // namespace engine
