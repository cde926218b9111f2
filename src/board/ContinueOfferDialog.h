#pragma once
#include <functional>
#include <string_view>

namespace glyphora {

// Asks the player whether to continue the unfinished game stored at the last pause. The dialog
// code implements it (a two-button dialog with these texts) and registers it with
// PlayBoardController::SetContinueOfferDialog. Exactly one of the two answers is to be called,
// once; an answer that arrives after the board was rebuilt is ignored by the board.
class ContinueOfferDialog {
 public:
  static constexpr std::string_view kTitleTextId = "Pop_Caution_Title";
  static constexpr std::string_view kMessageTextId = "Pop_Caution_Continue";
  static constexpr std::string_view kYesButtonTextId = "Button_Yes";
  static constexpr std::string_view kNoButtonTextId = "Button_No";

  virtual ~ContinueOfferDialog() = default;
  virtual void OfferContinue(std::function<void()> onYes, std::function<void()> onNo) = 0;
};

}  // namespace glyphora
