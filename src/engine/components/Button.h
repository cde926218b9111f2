#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/components/Callback.h"

namespace engine {

// A pressable interface element. A press runs its handlers in the order they were added, when
// the button is interactable and its object active.
class Button final : public ComponentOf<Button> {
 public:
  bool IsInteractable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }

  // A handler that lives as long as the button.
  void AddListener(std::function<void()> handler);
  // A handler that is dropped once `owner` is gone.
  void AddListener(Component& owner, std::function<void()> handler);
  void RemoveAllListeners() { _handlers.clear(); }
  std::size_t ListenerCount() const { return _handlers.size(); }

  // Presses the button as a player would; returns whether it acted.
  bool Press();
  bool IsPressedVisual() const { return _pressedVisual; }
  void SetPressedVisual(bool pressed) { _pressedVisual = pressed; }

  void Configure(const nlohmann::json& fields) override;

 private:
  std::vector<Callback> _handlers;
  bool _interactable = true;
  bool _pressedVisual = false;
};

}  // namespace engine
