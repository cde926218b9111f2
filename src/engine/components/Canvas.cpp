/*
 * Gives a canvas object without a rect one of the full reference size; an object that has one
 * keeps it.
 */
#include "engine/components/Canvas.h"

#include "engine/JsonFields.h"
#include "engine/SceneObject.h"

namespace engine {

void Canvas::OnCreated() {
  SceneObject& owner = Owner();
  if (!owner.HasRect()) {
    owner.SetHasRect(true);
    owner.Rect().size = {kWidth, kHeight};
  }
}

void Canvas::Configure(const nlohmann::json& fields) { _order = json::Int(fields, "order", _order); }

}  // namespace engine
