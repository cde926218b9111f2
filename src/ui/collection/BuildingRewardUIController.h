#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
}

namespace glyphora {

class SpriteChangeController;
class TextLocalizationController;

// The reward panel of a collection entry: names the item the reward gives (magic wand or
// cleaner, alternating through the stored flag "NewBuildingReward") and offers a single reward
// ("ItemGetButton") and a double one ("DoubleRewardButton"). Taking either marks the entry's
// reward taken; the double one moves the alternation on to the other item.
class BuildingRewardUIController final : public engine::ComponentOf<BuildingRewardUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};
  static constexpr int kFirstRewardIndex = 3;

  static BuildingRewardUIController* GetSharedInstance() { return _sharedInstance; }

  // Opens the panel for entry `level` (0-based) of the age.
  void SetOnSettingUI(int ageIndex, int level);
  // Grants `count` wands (index 0) or cleaners (any other index) and shows the notice.
  void GetRewardByIndex(int index, int count);
  // Hides the panel and refreshes the HUD's collection button.
  void CloseUI();
  void BackButtonEvent();

  bool IsOpen() const { return _isOpen; }
  int GetAgeIndex() const { return _ageIndex; }
  int GetLevel() const { return _level; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void OnRewardGetButton();
  void OnDoubleRewardButton();
  // Grants the reward of the shown entry; false when it has been taken already.
  bool TakeReward(int count);
  void Hide();

  static BuildingRewardUIController* _sharedInstance;

  TextLocalizationController* _rewardItemNameText = nullptr;
  SpriteChangeController* _itemImage = nullptr;
  engine::Button* _rewardGetButton = nullptr;
  engine::Button* _doubleRewardButton = nullptr;
  int _ageIndex = 0;
  int _level = 0;
  bool _isOpen = false;
};

}  // namespace glyphora
