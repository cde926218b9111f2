/*
 * Drives the item buttons, their count labels and the help line on the HUD's behalf. Bind has to
 * run first, because it stores the part pointers that the other methods use. A part that was not
 * found stays null and is skipped, so an incomplete layout still works with what it has. Presses
 * go out through the callbacks given to Bind; no item counts are kept here.
 */
#include "ui/hud/ItemBar.h"

#include <string>

#include "board/SpriteChangeController.h"
#include "engine/Engine.h"
#include "engine/components/Button.h"
#include "engine/components/ClipPlayer.h"
#include "engine/components/Text.h"
#include "services/LocalizationManager.h"
#include "services/TextLocalizationController.h"
#include "ui/hud/HudPart.h"

namespace glyphora {
namespace {

constexpr const char* kBarPath = "MainUIAnchor/ItemButtonAnchor";
constexpr const char* kHelpPath = "MainUIAnchor/HelpUIAnchor/HelpUIAnchor_Temp";

std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

// Turns 0 to 255 channels into the engine's 0 to 1 range with full opacity: 255, 163, 0 becomes
// about 1, 0.64, 0.
engine::Color Rgb255(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

}  // namespace

void ItemBar::Bind(engine::SceneObject& hud, engine::Component& owner, const std::function<void(int)>& onItem,
                   const std::function<void()>& onCancel) {
  _anchor = FindHudObject(hud, kBarPath);
  if (_anchor != nullptr) {
    for (int i = 0; i < kButtonCount; ++i) {
      const std::string name = "ItemButton" + std::to_string(i);
      _itemButton[Slot(i)] = FindHudPart<engine::Button>(*_anchor, name);
      _itemCountText[Slot(i)] = FindHudPart<engine::Text>(*_anchor, name + "/ItemCountBackgroundImage/CountText");
      // Both the handler and i are captured by value, since the loop variable and the parameter
      // are gone by the time a button is pressed. Button 2 thus reports 2.
      if (_itemButton[Slot(i)] != nullptr) _itemButton[Slot(i)]->AddListener(owner, [onItem, i] { onItem(i); });
    }
    _levelUpCancelButton = FindHudPart<engine::Button>(*_anchor, "CancelButton");
    if (_levelUpCancelButton != nullptr) _levelUpCancelButton->AddListener(owner, onCancel);
  }
  _helpTemp = FindHudObject(hud, kHelpPath);
  if (_helpTemp == nullptr) return;
  _helpClip = _helpTemp->GetComponent<engine::ClipPlayer>();
  _gameHelpText = FindHudPart<engine::Text>(*_helpTemp, "GameHelpText");
  // The localization component is optional and looked up without a warning; PlayHelpUIAction
  // writes to the plain label when it is absent.
  if (_gameHelpText != nullptr) _gameHelpLocalization = _gameHelpText->Owner().GetComponent<TextLocalizationController>();
  _gameHelpIconImage = FindHudPart<SpriteChangeController>(*_helpTemp, "GameHelpIconImage");
}

void ItemBar::SetItemCount(ItemType itemType, int count) {
  const int index = static_cast<int>(itemType);
  // The enum value doubles as the array index, so anything outside 0 to 3 is dropped before it can
  // reach past the arrays.
  if (index < 0 || index >= kButtonCount) return;
  if (engine::Text* label = _itemCountText[Slot(index)]) label->SetText(std::to_string(count));
}

void ItemBar::SetItemButtonInteractable(ItemType itemType, bool interactable) {
  const int index = static_cast<int>(itemType);
  if (index < 0 || index >= kButtonCount) return;
  if (engine::Button* button = _itemButton[Slot(index)]) button->SetInteractable(interactable);
}

bool ItemBar::IsItemButtonInteractable(int index) const {
  if (index < 0 || index >= kButtonCount) return false;
  const engine::Button* button = _itemButton[Slot(index)];
  return button != nullptr && button->IsInteractable();
}

engine::Color ItemBar::AgeColor(int ageIndex) {
  switch (ageIndex) {
    case 3: return Rgb255(90, 133, 85);
    case 4: return Rgb255(84, 131, 120);
    case 5: return Rgb255(56, 87, 133);
    case 6: return Rgb255(255, 163, 0);
    case 7: return Rgb255(211, 153, 100);
    default: return Rgb255(49, 150, 165);
  }
}

// Ages 6 and 7 come out nearly the same as in AgeColor, and other ages get its default colour.
// Both setters paint the same count labels, so for ages 3 to 5 the visible colour depends on which
// ran last.
engine::Color ItemBar::ScoreColor(int ageIndex) {
  if (ageIndex == 7) return {0.8f, 0.6f, 0.4f, 1};
  if (ageIndex == 6) return {1, 0.64f, 0, 1};
  return {0.19f, 0.59f, 0.65f, 1};
}

void ItemBar::SetItemTextColor(int ageIndex) { SetCountColor(AgeColor(ageIndex)); }
void ItemBar::ChangeItemButtonColor(int ageIndex) { SetCountColor(ScoreColor(ageIndex)); }

void ItemBar::SetCountColor(engine::Color color) {
  for (engine::Text* label : _itemCountText) {
    if (label != nullptr) label->SetColor(color);
  }
}

// Help line and slide change together, but the cancel button does not: SetCancelButtonVisible is a
// separate call.
void ItemBar::SetOnOffLevelUpState(bool isOn) {
  PlayHelpUIAction(isOn ? 1 : 0);
  SlideTo(isOn ? kWandModeX : 0);
}

void ItemBar::SlideTo(float x) {
  if (_anchor == nullptr) return;
  engine::TweenScheduler& tweens = engine::Engine::Get().Tweens();
  // A slide still under way is ended first, so two tweens never pull the bar in different
  // directions. The new one starts from wherever the bar is now and changes x only, for example
  // from -600 back to 0.
  tweens.KillTweensOf(*_anchor);
  const engine::Vec3 at = _anchor->LocalPosition();
  tweens.MoveLocal(*_anchor, {x, at.y, at.z}, kSlideSeconds, engine::Ease::InOutQuad);
}

void ItemBar::PlayHelpUIAction(int index) { PlayHelpUIAction(index, index != 0 ? "Main_Text_Wand" : "Main_Text"); }

void ItemBar::PlayHelpUIAction(int index, const std::string& id) {
  if (_helpClip != nullptr) {
    // Stopping first ends a clip still running from the previous help line before it is played for
    // the new one.
    _helpClip->Stop();
    _helpClip->Play("Help_Test");
  }
  if (_gameHelpIconImage != nullptr) _gameHelpIconImage->SetSprite(index, true);
  // The localization component gets the id and handles the text itself; only without it is the
  // string looked up here and set on the label.
  if (_gameHelpLocalization != nullptr) {
    _gameHelpLocalization->SetLocalizationString(id);
  } else if (_gameHelpText != nullptr) {
    _gameHelpText->SetText(LocalizationManager::GetSharedInstance().GetLocalizedString(id));
  }
}

void ItemBar::SetCancelButtonVisible(bool isVisible) {
  if (_levelUpCancelButton != nullptr) _levelUpCancelButton->Owner().SetActive(isVisible);
}

}  // namespace glyphora
