/*
 * Sets up an interface image from its layout fields and switches its picture by path or bank
 * index. The native size is applied in OnCreated, so Configure has to run before it for that field
 * to count.
 */
#include "engine/components/Image.h"

#include "engine/Engine.h"
#include "engine/JsonFields.h"
#include "engine/Picture.h"

namespace engine {

void Image::SetPicture(const std::string& path) { _picture = Engine::Get().GetResources().LoadPicture(path); }

void Image::ShowBankPicture(int index) { _picture = _bank.Select(index, "Image \"" + Owner().Path() + "\""); }

void Image::SetNativeSize() {
  // Without a picture there is no size to take, so the rect stays as it is.
  if (_picture == nullptr) return;
  Owner().SetHasRect(true);
  Owner().Rect().size = _picture->CanvasSize();
}

void Image::OnCreated() {
  Owner().SetHasRect(true);
  if (_nativeSize) SetNativeSize();
}

void Image::Configure(const nlohmann::json& fields) {
  Resources& resources = Engine::Get().GetResources();
  if (const std::string picture = json::String(fields, "picture", ""); !picture.empty()) {
    _picture = resources.LoadPicture(picture);
  }
  if (auto it = fields.find("pictures"); it != fields.end() && it->is_array()) _bank.Load(*it, resources);
  _color = json::ColorField(fields, "color", _color);
  _fill = json::Float(fields, "fill", _fill);
  const std::string method = json::String(fields, "fillMethod", "none");
  // Unlike the fields around it, an absent method does not keep the current value: it selects
  // None, as an unknown word does.
  _fillMethod = method == "horizontal" ? FillMethod::Horizontal
                : method == "vertical" ? FillMethod::Vertical
                : method == "radial"   ? FillMethod::Radial
                                       : FillMethod::None;
  _raycast = json::Bool(fields, "raycast", _raycast);
  _nativeSize = json::Bool(fields, "nativeSize", _nativeSize);
}

}  // namespace engine
