#pragma once
#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace glyphora {

class SpriteChangeController;
class TextLocalizationController;

// The item-received notice: "the player received @ of *" with the item's icon, shown by the
// collection rewards, the daily bonus and the Santa's gift. Only its confirm button closes it;
// the back key leaves it open.
class GetItemUIController final : public engine::ComponentOf<GetItemUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};

  static GetItemUIController* GetSharedInstance() { return _sharedInstance; }

  void SetOnUI(ItemType itemType, int count);
  void CloseUI();
  // Takes the back key again, so the notice stays until it is confirmed.
  void BackButtonEvent();

  bool IsOpen() const { return _isOpen; }
  ItemType GetItemType() const { return _itemType; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void OnConfirmButton();
  void Hide();

  static GetItemUIController* _sharedInstance;

  TextLocalizationController* _scriptText = nullptr;
  SpriteChangeController* _itemIconImage = nullptr;
  engine::Button* _confirmButton = nullptr;
  ItemType _itemType = ItemType::Undo;
  bool _isOpen = false;
};

}  // namespace glyphora
