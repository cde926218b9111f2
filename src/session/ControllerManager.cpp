/*
 * Turns taps on the pad's buttons into moves of the play session and keeps pad, camera and board
 * fitted to each other. FindParts looks up the pad's objects once and binds the buttons;
 * FillHudSlots then lets the HUD reach the pad through the router. Showing, hiding or resizing
 * goes through FitBoard, which sets the camera before the board is measured, while a drag only
 * lays out the board again. Parts that were not found stay null and are skipped wherever they are
 * used.
 */
#include "session/ControllerManager.h"

#include <algorithm>
#include <string>

#include "data/GameDataManager.h"
#include "engine/CanvasMapping.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "platform/Log.h"
#include "session/BoardPadLayout.h"
#include "session/LongClickButton.h"
#include "session/PlaySceneManager.h"
#include "ui/hud/HudPanelRouter.h"

namespace glyphora {

namespace {

constexpr const char* kArrowPaths[4] = {"VirtualPad/Arrow/Upper", "VirtualPad/Arrow/Lower", "VirtualPad/Arrow/Right",
                                        "VirtualPad/Arrow/Left"};

void SetDrawn(engine::Image* image, bool isDrawn) {
  if (image != nullptr) image->SetEnabled(isDrawn);
}

}  // namespace

ControllerManager* ControllerManager::_sharedInstance = nullptr;

void RegisterControllerComponents(engine::ComponentRegistry& registry) {
  registry.Register<ControllerManager>("ControllerManager");
  registry.Register<LongClickButton>("LongClickButton");
}

// The screen size is recorded first, so OnUpdate does nothing until the size really changes; the
// first board layout comes from SetVisible or such a change.
void ControllerManager::OnCreated() {
  _sharedInstance = this;
  _fittedScreen = engine::Engine::Get().ScreenSize();
  FindParts();
  FillHudSlots();
}

void ControllerManager::OnUpdate(float) {
  if (engine::Engine::Get().ScreenSize() == _fittedScreen) return;
  // The pad is moved before FitBoard, which measures the board's room from the pad's place.
  // FitBoard also records the new size, so this runs once per change.
  if (_virtualPad != nullptr) KeepOnScreen(*_virtualPad);
  FitBoard(_isControllerOn);
}

void ControllerManager::KeepOnScreen(engine::SceneObject& pad) {
  const engine::CanvasMapping mapping = engine::CanvasMapping::ForScreen(engine::Engine::Get().ScreenSize());
  // Measured at the pad's resting size, the size it keeps once it is let go.
  const engine::Vec2 size = pad.Rect().size;
  const float half = std::max(size.x, size.y) / 2 * LongClickButton::kRestingScale;
  // Across, the game's column is drawn (the sides of a wide window are not); up and down, the
  // space a tall window shows above and below the column is.
  // The resting place in the lower-left corner reaches a canvas unit past the column's edge; the
  // slack leaves it where it is.
  constexpr float kSlack = 2;
  // The floor of 0 keeps the lower clamp bound from passing the upper one when the pad is larger
  // than the space; the pad is then centred on that axis.
  const float maxX = std::max(0.0f, engine::Canvas::kWidth / 2 - half + kSlack);
  const float maxY = std::max(0.0f, engine::Canvas::kHeight / 2 + mapping.Margin().y - half + kSlack);
  const engine::Vec2 centre = pad.CanvasCenter();
  // The shift is zero on an axis that is already in range. With maxX at 200, a centre at 230 gives
  // -30 and one at -150 gives 0.
  const engine::Vec2 shift{std::clamp(centre.x, -maxX, maxX) - centre.x, std::clamp(centre.y, -maxY, maxY) - centre.y};
  if (shift.x == 0 && shift.y == 0) return;
  const engine::Vec3 at = pad.WorldPosition();
  pad.SetWorldPosition({at.x + shift.x, at.y + shift.y, at.z});
}

void ControllerManager::OnDestroyed() {
  // Cleared before ClearHudSlots, which takes a non-null instance as the sign that another pad
  // owns the slots.
  if (_sharedInstance == this) _sharedInstance = nullptr;
  ClearHudSlots();
}

void ControllerManager::FindParts() {
  const auto image = [this](const std::string& path) -> engine::Image* {
    engine::SceneObject* part = Owner().Find(path);
    engine::Image* found = part != nullptr ? part->GetComponent<engine::Image>() : nullptr;
    if (found == nullptr) platform::LogWarning("ControllerManager: missing image \"" + Owner().Path() + "/" + path + "\"");
    return found;
  };
  _virtualPad = Owner().Find("VirtualPad");
  // Without the pad object no button is bound and the pointers stay null; a missing image or
  // button further down only costs a warning and that one part.
  if (_virtualPad == nullptr) {
    platform::LogError("ControllerManager: missing pad \"" + Owner().Path() + "/VirtualPad\"");
    return;
  }
  // The pad's state starts from the layout's own active flag, not from the stored control choice;
  // SetVisible changes it later.
  _isControllerOn = _virtualPad->IsActiveSelf();
  _backgroundImage = image("VirtualPad/Background");
  for (std::size_t i = 0; i < _arrowImage.size(); ++i) _arrowImage[i] = image(kArrowPaths[i]);
  _upperButtonImage = image("VirtualPad/Button_Upper/Highlight");
  _LowerButtonImage = image("VirtualPad/Button_Lower/Highlight");
  _rightButtonImage = image("VirtualPad/Button_Right/Highlight");
  _leftButtonImage = image("VirtualPad/Button_Left/Highlight");
  BindButton("VirtualPad/Button_Upper", &ControllerManager::PressUpperButton);
  BindButton("VirtualPad/Button_Lower", &ControllerManager::PressLowerButton);
  BindButton("VirtualPad/Button_Right", &ControllerManager::PressRightButton);
  BindButton("VirtualPad/Button_Left", &ControllerManager::PressLeftButton);
}

void ControllerManager::BindButton(const char* path, void (ControllerManager::*press)()) {
  engine::SceneObject* part = Owner().Find(path);
  LongClickButton* button = part != nullptr ? part->GetComponent<LongClickButton>() : nullptr;
  if (button == nullptr) {
    platform::LogWarning(std::string("ControllerManager: missing LongClickButton \"") + Owner().Path() + "/" + path + "\"");
    return;
  }
  // The button keeps a handle instead of a raw pointer, so a press that comes after this component
  // is gone finds null and does nothing.
  const engine::Handle<ControllerManager> self = engine::MakeHandle(this);
  button->SetOnLongClick([self, press] {
    if (ControllerManager* pad = self.Get()) (pad->*press)();
  });
  button->SetPad(_virtualPad);
}

void ControllerManager::FillHudSlots() {
  const engine::Handle<ControllerManager> self = engine::MakeHandle(this);
  HudPanelRouter& router = HudPanelRouter::Get();
  router.controllerVisible = [self](bool isVisible) {
    if (ControllerManager* pad = self.Get()) pad->SetVisible(isVisible);
  };
  router.controllerImagesVisible = [self](bool isVisible) {
    if (ControllerManager* pad = self.Get()) pad->SetVisibleImage(isVisible);
  };
  // Gives a centre only while the pad is switched on, so a caller must expect nullopt both for a
  // hidden pad and for one that no longer exists.
  router.controllerCentre = [self]() -> std::optional<engine::Vec2> {
    const ControllerManager* pad = self.Get();
    if (pad == nullptr || !pad->_isControllerOn || pad->_virtualPad == nullptr) return std::nullopt;
    return pad->_virtualPad->CanvasCenter();
  };
}

void ControllerManager::ClearHudSlots() {
  // A newer pad (a reloaded scene) may have filled the slots already; only empty our own.
  if (_sharedInstance != nullptr) return;
  HudPanelRouter& router = HudPanelRouter::Get();
  router.controllerVisible = nullptr;
  router.controllerImagesVisible = nullptr;
  router.controllerCentre = nullptr;
}

// Input is switched the opposite way to the pad, so taps and swipes do not both drive the board.
// The board is fitted last, when the pad's new state is in place.
void ControllerManager::SetVisible(bool isVisible) {
  if (_virtualPad != nullptr) _virtualPad->SetActive(isVisible);
  _isControllerOn = isVisible;
  if (PlaySceneManager* session = PlaySceneManager::GetSharedInstance()) session->SetOnOffInput(!isVisible);
  FitBoard(isVisible);
}

void ControllerManager::FitBoard(bool isVisible) {
  _fittedScreen = engine::Engine::Get().ScreenSize();
  // The pad's room is measured with the camera at rest, so the camera follows the screen first.
  if (PlaySceneManager* session = PlaySceneManager::GetSharedInstance()) session->FitCameraToScreen();
  // The board keeps the pad's room while the pad is only hidden for a moment (the result, the
  // screenshot card); it takes its full size back when the player chooses swipes.
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  // With isVisible false the stored choice decides: pad control keeps the pad's room, any other
  // value gives the full-size board. A switch to swipes must therefore store the new choice before
  // it hides the pad, or the board stays small.
  const bool isPadChosen = isVisible || (data != nullptr && data->GetController() == PlaySceneManager::kPadControl);
  BoardPadLayout::Apply(isPadChosen ? _virtualPad : nullptr);
}

void ControllerManager::OnPadMoved() {
  // The screen has not changed during a drag, so only the board is laid out again and the camera
  // is left alone.
  if (_isControllerOn) BoardPadLayout::Apply(_virtualPad);
}

// _isControllerOn and the input switch are left as they are, so the pad still counts as shown and
// controllerCentre still answers while its pictures are not drawn.
void ControllerManager::SetVisibleImage(bool isVisible) {
  SetDrawn(_backgroundImage, isVisible);
  for (engine::Image* arrow : _arrowImage) SetDrawn(arrow, isVisible);
  SetDrawn(_upperButtonImage, isVisible);
  SetDrawn(_LowerButtonImage, isVisible);
  SetDrawn(_rightButtonImage, isVisible);
  SetDrawn(_leftButtonImage, isVisible);
}

void ControllerManager::Press(Direction dir, engine::Image* highlight) {
  PlaySceneManager* session = PlaySceneManager::GetSharedInstance();
  if (session == nullptr) {
    platform::LogWarning("ControllerManager: no play session to move");
  } else {
    session->PressMove(dir);
  }
  // The highlight is lit even when there is no session to move, so the button still answers the
  // tap.
  if (highlight != nullptr) highlight->SetAlpha(1);
}

void ControllerManager::PressUpperButton() { Press(Direction::Upper, _upperButtonImage); }
void ControllerManager::PressLowerButton() { Press(Direction::Lower, _LowerButtonImage); }
void ControllerManager::PressRightButton() { Press(Direction::Right, _rightButtonImage); }
void ControllerManager::PressLeftButton() { Press(Direction::Left, _leftButtonImage); }

}  // namespace glyphora
