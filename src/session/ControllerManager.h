#pragma once
#include <array>

#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class ComponentRegistry;
class Image;
class SceneObject;
}  // namespace engine

namespace glyphora {

class LongClickButton;

// The on-screen direction pad. Its object holds the pad "VirtualPad" (moved and scaled by a long
// press) with the picture "VirtualPad/Background", the arrows "VirtualPad/Arrow" and the four
// buttons "VirtualPad/Button_Upper", "_Lower", "_Right", "_Left" (each a LongClickButton with a
// "Highlight" image). A tap on a button moves the board that way at once; while the pad is shown,
// swipes on the board are off. Fills the HUD's pad slots while it lives.
class ControllerManager final : public engine::ComponentOf<ControllerManager> {
 public:
  static ControllerManager* GetSharedInstance() { return _sharedInstance; }

  // Shows or hides the pad; swipes are off while it is shown.
  void SetVisible(bool isVisible);
  // Switches the drawing of the pad's pictures, leaving the pad active.
  void SetVisibleImage(bool isVisible);
  bool GetControllerVisible() const { return _isControllerOn; }
  // The pad was dragged to a new place: the board makes room for it there.
  void OnPadMoved();
  // Moves the pad object `pad` (dragged, or on a resized window) the least way that shows it
  // whole: within the game's column across and within the screen up and down.
  static void KeepOnScreen(engine::SceneObject& pad);
  engine::SceneObject* GetVirtualPad() const { return _virtualPad; }

  void PressUpperButton();
  void PressLowerButton();
  void PressRightButton();
  void PressLeftButton();

  void OnCreated() override;
  // A resized window changes how the pad lies over the board: the board's room is measured anew.
  void OnUpdate(float deltaTime) override;
  void OnDestroyed() override;

 private:
  // Lays the board out for the pad while the player has it chosen (also while it is hidden for
  // a moment), at full size otherwise, for the screen size of now.
  void FitBoard(bool isVisible);
  void FindParts();
  void BindButton(const char* path, void (ControllerManager::*press)());
  void Press(Direction dir, engine::Image* highlight);
  void FillHudSlots();
  void ClearHudSlots();

  static ControllerManager* _sharedInstance;

  bool _isControllerOn = false;
  engine::Image* _backgroundImage = nullptr;
  std::array<engine::Image*, 4> _arrowImage{};
  engine::Image* _upperButtonImage = nullptr;
  engine::Image* _LowerButtonImage = nullptr;
  engine::Image* _rightButtonImage = nullptr;
  engine::Image* _leftButtonImage = nullptr;
  engine::SceneObject* _virtualPad = nullptr;
  // The screen size the board was last laid out for.
  engine::Vec2 _fittedScreen;
};

// Registers ControllerManager and LongClickButton by their layout names.
void RegisterControllerComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
