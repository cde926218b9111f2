#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Image;
class ScrollView;
class SceneObject;
class Text;
}  // namespace engine

namespace glyphora {

class TextLocalizationController;

// The building collection: every level of an age in a horizontal scroll view, reached levels by
// their building and the rest by the placeholder, and a reward marker on every reached level
// from the fourth up whose one-time reward is still to be taken. The entries are copies of the
// template "Building0" in the scroll content; they exist only while the list is open.
class BuildingInfoUIController final : public engine::ComponentOf<BuildingInfoUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};
  static constexpr float kEntrySpacing = 230;
  static constexpr float kAgeNamePadding = 54;
  static constexpr int kFirstRewardIndex = 3;
  static constexpr int kSpaceAge = 5;
  static constexpr int kSpaceWonderLevel = 21;

  static BuildingInfoUIController* GetSharedInstance() { return _sharedInstance; }

  // Builds the entries of the age: entry i shows level i + 1.
  void SetAgeBuildingState(int ageIndex);
  void SetOnOffUI(bool isOn);
  // Fills one entry: the age's picture (building or placeholder), 2^level and the level caption.
  void SetBuildingInfo(engine::SceneObject& building, int ageIndex, int level, bool isUnlock);
  void BackButtonEvent();

  bool IsOpen() const { return _isOpen; }
  const std::vector<engine::SceneObject*>& Entries() const { return _bulidingRewardList; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void FindTemplate();
  void Open();
  void Close();
  void DestroyEntries();
  void ShowRewardMarkers(int ageIndex);
  void FitAgeNamePlate();
  void OnCloseButton();
  void OnRewardMarker(int ageIndex, int entryIndex);

  static BuildingInfoUIController* _sharedInstance;

  engine::Text* _currentUnlockedBuildingCountText = nullptr;
  engine::Text* _currentAgeBuildingCountText = nullptr;
  engine::ScrollView* _scrollRect = nullptr;
  engine::SceneObject* _baseBuildingItem = nullptr;
  engine::Button* _closeButton = nullptr;
  engine::Image* _ageNameBackImage = nullptr;
  TextLocalizationController* _ageNameText = nullptr;
  std::vector<engine::SceneObject*> _bulidingRewardList;
  bool _isOpen = false;
  bool _shownBeforeStart = false;
};

}  // namespace glyphora
