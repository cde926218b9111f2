/*
 * Keeps a list of click handlers and runs them in the order added when an enabled, interactable
 * button on an active object is pressed.
 */
#include "engine/components/Button.h"

#include "engine/JsonFields.h"
#include "engine/SceneObject.h"

namespace engine {

void Button::AddListener(std::function<void()> handler) {
  _handlers.push_back(Callback{{}, 0, std::move(handler), false});
}

void Button::AddListener(Component& owner, std::function<void()> handler) {
  _handlers.push_back(Callback{MakeHandle(&owner), 0, std::move(handler), true});
}

bool Button::Press() {
  if (!_interactable || !IsEnabled() || !Owner().IsActiveInHierarchy()) return false;
  // A handler may add or clear handlers, or destroy this button's object: run a copy.
  const std::vector<Callback> handlers = _handlers;
  // Tells after each handler whether the button still exists; once it is gone the remaining
  // handlers are skipped, yet the press still counts as handled.
  const Handle<Component> self = MakeHandle<Component>(this);
  for (const Callback& handler : handlers) {
    handler();
    if (!self) break;
  }
  return true;
}

void Button::Configure(const nlohmann::json& fields) { _interactable = json::Bool(fields, "interactable", _interactable); }

}  // namespace engine
