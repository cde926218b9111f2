#pragma once
#include <cstdint>
#include <vector>

namespace glyphora {

// The persisted player record. The fields are public and changed in place by the game; their
// order is also their order in the stored stream. A new object has empty lists, zero numbers
// and a false flag: the first-launch values are filled in by GameDataManager::LoadData. A list
// that a stored stream holds as null reads as an empty list.
class PlayerStatistics {
 public:
  std::vector<bool> _isAgeUnlock;              // per age: playable (always true after loading)
  std::vector<std::int32_t> _unlockBuildingIndex;  // per age: highest level reached minus 1
  // Per age, per building level index: 1 = nothing to claim, 0 = one-time reward still to claim.
  std::vector<std::vector<std::int32_t>> _unlockBuildingRewardIndex;
  std::int32_t _selectedAgeIndex = 0;
  std::int32_t _rewindItemCount = 0;
  std::int32_t _clearItemCount = 0;
  std::int32_t _levelUpItemCount = 0;
  std::int32_t _bestScore = 0;
  bool _isAdViewSort = false;  // the one-time board sort of the current game has been used

  bool operator==(const PlayerStatistics&) const = default;
};

}  // namespace glyphora
