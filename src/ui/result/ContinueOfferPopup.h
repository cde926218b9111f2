#pragma once
#include <functional>

#include "board/ContinueOfferDialog.h"
#include "engine/Component.h"

namespace glyphora {

// Asks the continue question of the board with the scene's two-button dialog. It registers
// itself with the board while its object lives.
class ContinueOfferPopup final : public engine::ComponentOf<ContinueOfferPopup>, public ContinueOfferDialog {
 public:
  void OfferContinue(std::function<void()> onYes, std::function<void()> onNo) override;

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void Yes();
  void No();

  std::function<void()> _onYes;
  std::function<void()> _onNo;
};

}  // namespace glyphora
