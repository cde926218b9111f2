#pragma once
#include <functional>

#include "board/ContinueOfferDialog.h"

namespace glyphora {

// Continues every stored game.
class AutoplayContinueDialog final : public ContinueOfferDialog {
 public:
  void OfferContinue(std::function<void()> onYes, std::function<void()>) override { onYes(); }
};

}  // namespace glyphora
