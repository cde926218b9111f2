#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
}

namespace glyphora {

// The screen shown when no move is left: align the board once per game, go back to look at
// the board, or end the game (the result screen). While it is up the HUD's bars are slid away.
// One per scene (class-wide instance).
class NoMoreMoveUIController final : public engine::ComponentOf<NoMoreMoveUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};

  NoMoreMoveUIController() = default;
  NoMoreMoveUIController(const NoMoreMoveUIController& other) : ComponentOf(other) {}
  ~NoMoreMoveUIController() override;

  static NoMoreMoveUIController* GetSharedInstance() { return _sharedInstnace; }

  // Opens the screen; with `alreadyAligned` the align offer is left out and the exit button
  // takes the middle.
  void SetOnUI(bool alreadyAligned);
  void CloseUI();
  void BackButtonEvent();
  bool IsShowing() const { return _isShowing; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void Hide();
  // Decodes the screen's pictures, so the frame that opens it at the end of a game only draws.
  void DecodePictures();
  void OnAlignButton();
  void OnBackToGameButton();
  void OnExitButton();
  void LeaveScreen();
  bool IsPadControl() const;

  static NoMoreMoveUIController* _sharedInstnace;
  engine::Button* _alignButton = nullptr;
  engine::Button* _backToGame = nullptr;
  engine::Button* _exitButton = nullptr;
  float orignalXPos = 0;
  bool _isShowing = false;
  bool _shownBeforeStart = false;
};

}  // namespace glyphora
