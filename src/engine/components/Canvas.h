#pragma once
#include "engine/Component.h"

namespace engine {

// Marks the root of an interface tree laid out on the 750 x 1334 reference canvas. Canvases with
// an order below 0 draw behind the world, the others in front, in order.
class Canvas final : public ComponentOf<Canvas> {
 public:
  static constexpr float kWidth = 750;
  static constexpr float kHeight = 1334;

  int Order() const { return _order; }
  void SetOrder(int order) { _order = order; }
  void OnCreated() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  int _order = 0;
};

}  // namespace engine
