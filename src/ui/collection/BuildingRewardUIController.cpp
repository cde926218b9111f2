/*
 * Hands out the one-time reward of a reached building. SetOnSettingUI stores the age and the entry
 * index and shows which of two items is on offer. Either button then goes through TakeReward,
 * which grants the item, marks the entry as taken and lowers the session's counter, and CloseUI
 * recounts the waiting rewards for the HUD and hides the panel. A stored value picks the item;
 * GetRewardByIndex flips it with each grant.
 */
#include "ui/collection/BuildingRewardUIController.h"

#include <cstdint>
#include <string>
#include <vector>

#include "board/SpriteChangeController.h"
#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "engine/FindPart.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/TextLocalizationController.h"
#include "session/PlaySceneHud.h"
#include "ui/ages/AgeSelectSession.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/gifts/GetItemUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

constexpr const char* kLog = "BuildingRewardUIController: ";
// The picture numbers follow the stored reward value, where 0 is the wand and 1 the cleaner.
constexpr int kWandPicture = 0;
constexpr int kCleanerPicture = 1;

void PlaySound(const std::string& path) { AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false); }

template <class T>
T* FindPart(engine::SceneObject& root, const std::string& path) {
  return engine::FindPart<T>(root, path, "BuildingRewardUIController");
}

bool IsAge(int ageIndex) { return ageIndex >= 0 && ageIndex < Constants_Glyphora::_ageCount; }

}  // namespace

BuildingRewardUIController* BuildingRewardUIController::_sharedInstance = nullptr;

void BuildingRewardUIController::OnCreated() {
  _sharedInstance = this;
  engine::SceneObject& root = Owner();
  _rewardItemNameText = FindPart<TextLocalizationController>(root, "RewardNameText");
  _itemImage = FindPart<SpriteChangeController>(root, "RewardImage");
  _rewardGetButton = FindPart<engine::Button>(root, "ItemGetButton");
  _doubleRewardButton = FindPart<engine::Button>(root, "DoubleRewardButton");
  if (_rewardGetButton != nullptr) _rewardGetButton->AddListener(*this, [this] { OnRewardGetButton(); });
  if (_doubleRewardButton != nullptr) _doubleRewardButton->AddListener(*this, [this] { OnDoubleRewardButton(); });
}

void BuildingRewardUIController::OnStarted() {
  // A panel opened before its start keeps its place on screen.
  if (!_isOpen) Hide();
}

void BuildingRewardUIController::OnDestroyed() {
  // A newer instance may have taken over the pointer already, and it must not be cleared by the
  // older one.
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

// The building list passes its entry index as `level`, which is one less than the level the player
// sees; TakeReward uses it as an index into the reward list.
void BuildingRewardUIController::SetOnSettingUI(int ageIndex, int level) {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr) return;
  PlaySound("Sounds/SFX/popup");
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  _isOpen = true;
  _ageIndex = ageIndex;
  _level = level;
  // TakeReward reads the same stored value again when it grants, so the item shown is the one
  // given as long as nothing changes the value while the panel is open.
  const bool isCleaner = data->GetBuildingReward() != 0;
  if (_rewardItemNameText != nullptr) _rewardItemNameText->SetLocalizationString(isCleaner ? "Main_Cleaner" : "Main_Wand");
  if (_itemImage != nullptr) _itemImage->SetSprite(isCleaner ? kCleanerPicture : kWandPicture, false);
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(*this, &BuildingRewardUIController::BackButtonEvent));
}

void BuildingRewardUIController::GetRewardByIndex(int index, int count) {
  GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr) return;
  PlayerStatistics& record = data->_playerStat;
  AgeSelectSession* session = AgeSelectSession::Current();
  GetItemUIController* notice = GetItemUIController::GetSharedInstance();
  const ItemType item = index != 0 ? ItemType::Clear : ItemType::LevelUp;
  // A reference into the player's record, so the addition below changes the record itself. The HUD
  // is then given the new total, while the notice is given only the amount added.
  std::int32_t& itemCount = index != 0 ? record._clearItemCount : record._levelUpItemCount;
  itemCount += count;
  if (session != nullptr) session->SessionHud().SetItemCount(item, itemCount);
  if (notice != nullptr) notice->SetOnUI(item, count);
  // The next offer is the other item: granting the wand (0) stores 1, granting the cleaner stores
  // 0.
  data->SetBuildingReward(index != 0 ? 0 : 1);
}

void BuildingRewardUIController::OnRewardGetButton() {
  PlaySound("Sounds/SFX/button");
  // Granting moved the alternation on; moving it back offers the same item next time.
  if (TakeReward(1)) {
    GameDataManager* data = GameDataManager::GetSharedInstance();
    // With the wand on offer the value is 0, the grant stores 1 and this puts 0 back. It runs only
    // after a successful grant, since without one nothing was flipped.
    data->SetBuildingReward(data->GetBuildingReward() == 0 ? 1 : 0);
  }
  CloseUI();
}

void BuildingRewardUIController::OnDoubleRewardButton() {
  PlaySound("Sounds/SFX/button");
  // Here the flip made by the grant stays, so the next reward offers the other item. The panel
  // closes whether or not anything was granted.
  TakeReward(2);
  CloseUI();
}

bool BuildingRewardUIController::TakeReward(int count) {
  GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr || !IsAge(_ageIndex)) return false;
  std::vector<std::vector<std::int32_t>>& rewards = data->_playerStat._unlockBuildingRewardIndex;
  const std::size_t slot = static_cast<std::size_t>(_ageIndex);
  const std::size_t entry = static_cast<std::size_t>(_level);
  // A reward already taken (a second press in the same frame) is not granted twice.
  if (slot >= rewards.size() || entry >= rewards[slot].size() || rewards[slot][entry] != 0) {
    platform::LogWarning(std::string(kLog) + "no reward waits at entry " + std::to_string(_level) + " of age " + std::to_string(_ageIndex));
    return false;
  }
  GetRewardByIndex(data->GetBuildingReward(), count);
  // This mark makes the check above turn down a second press, and it keeps the marker off this
  // entry when the list is opened again.
  rewards[slot][entry] = 1;
  if (AgeSelectSession* session = AgeSelectSession::Current()) {
    const int waiting = session->GetNewBuildingCount(_ageIndex);
    // A counter already at 0 is left there, so it does not go negative.
    if (waiting > 0) session->SetNewBuildingCount(waiting - 1);
  }
  return true;
}

// The buttons and the back button both end here, so the HUD gets a fresh count even when no reward
// was taken.
void BuildingRewardUIController::CloseUI() {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  AgeSelectSession* session = AgeSelectSession::Current();
  if (data != nullptr && session != nullptr && IsAge(_ageIndex)) {
    const PlayerStatistics& record = data->_playerStat;
    const std::size_t slot = static_cast<std::size_t>(_ageIndex);
    int newCount = 0;
    if (slot < record._unlockBuildingRewardIndex.size() && slot < data->_currentUnlockBuildingCount.size()) {
      const std::vector<std::int32_t>& rewards = record._unlockBuildingRewardIndex[slot];
      // The same rule as for the markers in the building list: the stored index is included and 0
      // means still waiting. If three entries are in range and one of them is taken, newCount is
      // 2.
      for (int i = kFirstRewardIndex; i <= data->_currentUnlockBuildingCount[slot] && i < static_cast<int>(rewards.size()); ++i) {
        newCount += rewards[static_cast<std::size_t>(i)] == 0 ? 1 : 0;
      }
    }
    // The stored index counts from 0, so one is added to give the number of buildings reached.
    session->SessionHud().SetBuildingInfoButton(record._unlockBuildingIndex[slot] + 1,
                                                Constants_Glyphora::_ageBuildingCount[slot], newCount);
  }
  Hide();
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &BuildingRewardUIController::BackButtonEvent));
}

// Leaves the back-button registration alone, so OnStarted can use it for a panel that never
// registered; CloseUI removes the registration itself.
void BuildingRewardUIController::Hide() {
  _isOpen = false;
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void BuildingRewardUIController::BackButtonEvent() { CloseUI(); }

}  // namespace glyphora
