#pragma once
#include <array>
#include <functional>
#include <string>

#include "data/Constants_Glyphora.h"
#include "engine/Math.h"

namespace engine {
class Button;
class ClipPlayer;
class Component;
class SceneObject;
class Text;
}  // namespace engine

namespace glyphora {

class SpriteChangeController;
class TextLocalizationController;

// The view side of the HUD's item bar: the undo, magic wand, cleaner and align buttons with their
// count labels, the wand's cancel button and the help line above the board. It finds its parts
// under the HUD's object once and shows what the HUD tells it; the presses go back to the HUD.
class ItemBar {
 public:
  static constexpr int kButtonCount = 4;
  static constexpr int kAlignButton = 3;
  static constexpr float kWandModeX = -1500;
  static constexpr float kSlideSeconds = 0.2f;

  // Finds "MainUIAnchor/ItemButtonAnchor/ItemButton0..3" with their count labels, the cancel
  // button and the help line under `hud`, and binds the presses to `owner`'s handlers.
  void Bind(engine::SceneObject& hud, engine::Component& owner, const std::function<void(int)>& onItem,
            const std::function<void()>& onCancel);

  void SetItemCount(ItemType itemType, int count);
  void SetItemButtonInteractable(ItemType itemType, bool interactable);
  bool IsItemButtonInteractable(int index) const;
  // The per-age colours, applied at every game start.
  void SetItemTextColor(int ageIndex);
  // The three-way colours (Egypt, China, the rest), applied by every score update.
  void ChangeItemButtonColor(int ageIndex);
  // The wand's choice mode: help line 1 and the bar slides aside, or back.
  void SetOnOffLevelUpState(bool isOn);
  void PlayHelpUIAction(int index);
  // Help line `index` with the text `textId` instead of the line's own.
  void PlayHelpUIAction(int index, const std::string& textId);
  void SetCancelButtonVisible(bool isVisible);

  engine::SceneObject* Anchor() const { return _anchor; }
  engine::Text* CountText(int index) const { return _itemCountText[static_cast<std::size_t>(index)]; }

  static engine::Color AgeColor(int ageIndex);
  static engine::Color ScoreColor(int ageIndex);

 private:
  void SetCountColor(engine::Color color);
  void SlideTo(float x);

  engine::SceneObject* _anchor = nullptr;
  std::array<engine::Button*, kButtonCount> _itemButton{};
  std::array<engine::Text*, kButtonCount> _itemCountText{};
  engine::Button* _levelUpCancelButton = nullptr;
  engine::SceneObject* _helpTemp = nullptr;
  engine::ClipPlayer* _helpClip = nullptr;
  engine::Text* _gameHelpText = nullptr;
  TextLocalizationController* _gameHelpLocalization = nullptr;
  SpriteChangeController* _gameHelpIconImage = nullptr;
};

}  // namespace glyphora
