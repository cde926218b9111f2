/*
 * Keeps the player record in memory and moves it between the preference store, Base64 text and the
 * game-data server. LoadData decodes the stored text and lets Repair fit it to the current ages;
 * SaveData goes the opposite way and passes the same text on to the cloud, or parks it while cloud
 * saves are held. A record that is unreadable or about to be replaced goes through the backup
 * methods first, and _isBackupPending blocks writes to the record row until that copy exists.
 * LoadData must run before the first SaveData, which would otherwise write a default record over
 * the stored one. The flag setters and getters at the end bypass the record and use the store
 * directly.
 */
#include "data/GameDataManager.h"

#include <algorithm>
#include <climits>

#include "data/Base64.h"
#include "data/CloudSaveExchange.h"
#include "data/CloudSaveSink.h"
#include "data/Constants_Glyphora.h"
#include "data/NrbfReader.h"
#include "data/NrbfWriter.h"
#include "engine/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "services/KorveltaUtility.h"

namespace glyphora {
namespace {

// These strings name rows in the player's store. If one is changed, the value saved under the old
// name is no longer found and its getter falls back to the default.
constexpr std::string_view kUndoDataKey = "UndoData";
constexpr std::string_view kPrevScoreDataKey = "PrevScoreData";
constexpr std::string_view kReviewVersionKey = "ReviewVersion";
constexpr std::string_view kReviewDateKey = "ReviewDate";
constexpr std::string_view kIsFirstPlayKey = "IsFirstPlay";
constexpr std::string_view kIsLoadFromCloudKey = "IsLoadFromCloud";
constexpr std::string_view kVersionCodeKey = "VersionCode";
constexpr std::string_view kIosControllerKey = "ios_controller";
constexpr std::string_view kIsUpdateAgeKey = "IsUpdateAge_China";
constexpr std::string_view kIsFirstSantaKey = "IsFirstSanta";
constexpr std::string_view kControllerKey = "Controller";
constexpr std::string_view kIsCheckedKey = "IsChecked";
constexpr std::string_view kNewBuildingRewardKey = "NewBuildingReward";
constexpr std::string_view kBuildingLevelKey = "BuildingLevel";

// Has to stay parseable by KorveltaUtility::StringToDateTime, because GetReviewDate dereferences
// the parsed result without a check.
constexpr std::string_view kDefaultReviewDate = "2000/12/31 12:11:11";
// Bounds the search in FreeBackupKey. When all these numbers are taken, no backup is made and the
// caller must leave the record row as it is.
constexpr int kMaxBackups = 10000;

// The reward list of an age: the first three buildings carry no reward (1), the rest one each.
std::vector<std::int32_t> NewRewardList(int buildingCount) {
  // With buildingCount 5 the result is 1, 1, 1, 0, 0; with 2 it is 1, 1, since the loop also stops
  // at the end of the list.
  std::vector<std::int32_t> list(static_cast<std::size_t>(buildingCount), 0);
  for (int j = 0; j < buildingCount && j < 3; ++j) list[static_cast<std::size_t>(j)] = 1;
  return list;
}

int AsInt(bool value) { return value ? 1 : 0; }

// Decodes a stored record text; the error names the step that failed.
Result<PlayerStatistics> DecodeRecordText(const std::string& text) {
  // Base64 comes off first, then the object stream is read. Repair is left to the caller, so a
  // decoded record may still have short lists or values out of range.
  Result<std::vector<std::uint8_t>> bytes = Base64::Decode(text);
  if (!bytes.IsOk()) return Result<PlayerStatistics>::Error("not Base64 (" + bytes.Error() + ")");
  Result<PlayerStatistics> record = GameDataManager::ByteArrayToObject(bytes.Value());
  if (!record.IsOk()) return Result<PlayerStatistics>::Error("not a readable record (" + record.Error() + ")");
  return record;
}

}  // namespace

GameDataManager* GameDataManager::_sharedInstance = nullptr;

// The level snapshot gets one zero per age here because LoadData assigns to it by index and never
// grows it. Nothing is read from the store yet.
GameDataManager::GameDataManager(platform::PreferenceStore& store)
    : _currentUnlockBuildingCount(Constants_Glyphora::_ageCount, 0), _store(store) {}

GameDataManager::~GameDataManager() {
  // Only the registered instance clears the pointer; if another one has been registered since,
  // that registration stays.
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

GameDataManager* GameDataManager::GetSharedInstance() { return _sharedInstance; }

// Stores a plain pointer and takes no ownership: the previous instance is not destroyed, and
// passing null unregisters.
void GameDataManager::SetSharedInstance(GameDataManager* instance) { _sharedInstance = instance; }

void GameDataManager::LoadData() {
  // Both flags describe one load only, so a repeated LoadData starts afresh. The lost mark in the
  // store is not reset here and outlives the run.
  _isBackupPending = false;
  _wasRecordUnreadable = false;
  const platform::PreferenceStore::ValueType type = _store.TypeOf(_recordKey);
  const std::string text = type == platform::PreferenceStore::ValueType::Text ? _store.GetString(_recordKey, "") : "";
  // An empty text counts as no record, so it leads to a first-launch record without a backup or a
  // lost mark.
  if (type == platform::PreferenceStore::ValueType::None || (type == platform::PreferenceStore::ValueType::Text && text.empty())) {
    platform::LogInfo("No Data");
    _playerStat = NewRecord();
  } else if (type != platform::PreferenceStore::ValueType::Text) {
    // Not a text at all: read as one it would look like no record, and the first save would
    // replace it. It is kept aside first, like any unreadable record.
    platform::LogError("GameDataManager: the stored record \"" + std::string(_recordKey) + "\" is not a text (" +
                       (type == platform::PreferenceStore::ValueType::Int ? "an int" : "an unreadable row") +
                       "); a new record is used");
    UseNewRecordForUnreadable();
  } else {
    platform::LogInfo("Data Exist");
    Result<PlayerStatistics> record = DecodeRecordText(text);
    if (record.IsOk()) {
      _playerStat = std::move(record).Value();
      // Must come before the loop below, which reads one level index for each known age; a record
      // stored with fewer ages would be too short for it.
      Repair(_playerStat);
    } else {
      platform::LogError("GameDataManager: the stored record \"" + std::string(_recordKey) + "\" is " + record.Error() +
                         "; a new record is used");
      UseNewRecordForUnreadable();
    }
  }
  // Takes a snapshot of the level indexes as loaded. SaveData and OverwriteData do not touch it,
  // so it can differ from _playerStat later on.
  for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
    _currentUnlockBuildingCount[static_cast<std::size_t>(age)] = _playerStat._unlockBuildingIndex[static_cast<std::size_t>(age)];
  }
}

void GameDataManager::UseNewRecordForUnreadable() {
  _wasRecordUnreadable = true;
  // The copy is tried before anything can overwrite the row. If it fails, the flag makes SaveData
  // try again and refuse to write the record until the copy succeeds.
  _isBackupPending = !BackUpStoredRow();
  // Kept in the store rather than in memory, because the next save replaces the unreadable row and
  // a later start could no longer tell that a record was lost.
  SetLocalRecordLost(true);
  platform::LogWarning("GameDataManager: cloud saves wait until the player has been offered the server copy in place of "
                       "the unreadable record");
  _playerStat = NewRecord();
}

bool GameDataManager::IsLocalRecordLost() const { return _store.GetInt(_recordLostKey, 0) != 0; }

// Clearing writes 0 only if the key exists, so a store that never lost a record does not gain this
// row.
void GameDataManager::SetLocalRecordLost(bool isLost) {
  if (isLost) {
    _store.SetInt(_recordLostKey, 1);
  } else if (_store.HasKey(_recordLostKey)) {
    _store.SetInt(_recordLostKey, 0);
  }
}

void GameDataManager::SaveData(bool isCloud) {
  // Encoded once, before the store is touched, so the store and the cloud receive the same text
  // even if one of them refuses it.
  const std::string text = Base64::Encode(ObjectToByteArray(_playerStat));
  {
    // The backup of an unreadable record, the record and its date reach the store together.
    const auto group = SaveGroup();
    // After a successful retry the flag drops and the record is written in this same call. After
    // another failure the unreadable row stays and only memory holds the new record.
    if (_isBackupPending && BackUpStoredRow()) _isBackupPending = false;
    if (_isBackupPending) {
      platform::LogError("GameDataManager: the record was not saved: the unreadable stored record has no backup yet and is kept");
    } else if (!_store.SetString(_recordKey, text)) {
      platform::LogError("GameDataManager: saving the record failed; the record in memory is kept and the next save writes it");
    } else if (const platform::Clock* clock = _clock != nullptr ? _clock : engine::Engine::HasCurrent() ? &engine::Engine::Get().GetClock() : nullptr) {
      // Reached only when the record itself was written, so a failed save does not move the date
      // forward. With neither an own clock nor a running engine the record is saved and the
      // earlier date, if there is one, stays.
      _store.SetString(_savedAtKey, KorveltaUtility::DateTimeToString(clock->Now()));
    }
  }
  if (!isCloud) return;
  if (_isHoldingCloudSaves) {
    platform::LogInfo("cloud save: held until the one-time restore from the server has been settled");
    // Each held save replaces the one before it: after three saves during a hold, only the third
    // text is sent on release.
    _heldCloudText = text;
    return;
  }
  SendCloudSave(text);
}

void GameDataManager::SendCloudSave(const std::string& text) {
  // The sink is chosen anew for each save, so one set later takes effect from the next save on.
  // Without a sink or an exchange the text is dropped silently; the local record is not affected.
  CloudSaveSink* sink = _cloudSaveSink != nullptr ? _cloudSaveSink : Exchange();
  if (sink != nullptr) sink->SaveRecord(text);
}

void GameDataManager::HoldCloudSaves() { _isHoldingCloudSaves = true; }

void GameDataManager::ReleaseCloudSaves() {
  if (!_isHoldingCloudSaves) return;
  // The hold ends before the text is sent, so a save made from inside the sink goes straight out
  // instead of being parked again.
  _isHoldingCloudSaves = false;
  if (!_heldCloudText) return;
  const std::string text = std::move(*_heldCloudText);
  // Moving the string out leaves the optional engaged, so it has to be reset; otherwise the next
  // release would send a leftover text.
  _heldCloudText.reset();
  platform::LogInfo("cloud save: the newest held record is sent");
  SendCloudSave(text);
}

// `done` must hold a callable, since it is called without a check. It can run before this method
// returns, as it does when saves are held or no exchange exists.
void GameDataManager::StoreOnServerNow(std::function<void(bool stored)> done) {
  // Saves locally only, because the upload below goes to the exchange with callbacks; passing true
  // would send the record a second time.
  SaveData(false);
  if (_isHoldingCloudSaves) {
    platform::LogInfo("cloud save: held until the restore from the server has been settled; nothing is stored now");
    done(false);
    return;
  }
  CloudSaveExchange* exchange = Exchange();
  if (exchange == nullptr) {
    platform::LogWarning("GameDataManager: no game-data server connection; the record is not stored there");
    done(false);
    return;
  }
  exchange->SaveRecord(Base64::Encode(ObjectToByteArray(_playerStat)), [done] { done(true); }, [done] { done(false); });
}

std::string GameDataManager::GetSavedAt() const {
  return _store.TypeOf(_savedAtKey) == platform::PreferenceStore::ValueType::Text ? _store.GetString(_savedAtKey, "") : "";
}

CloudSaveExchange* GameDataManager::Exchange() const {
  // Looked up on every call because the shared instance can appear or vanish while the game runs.
  // The result may be null, and callers have to check it.
  return _cloudSaveExchange != nullptr ? _cloudSaveExchange : CloudSaveExchange::GetSharedInstance();
}

void GameDataManager::PostGameData(const std::string& hostname, std::string_view appKey, const std::string& userName,
                                   const std::string& gameData, std::function<void()> successCallback,
                                   std::function<void()> failedCallback) {
  CloudSaveExchange* exchange = Exchange();
  if (exchange == nullptr) {
    platform::LogWarning("GameDataManager: no game-data server connection; the record is not sent");
    // Runs before PostGameData returns, so the caller must be ready for its failure callback at
    // once.
    if (failedCallback) failedCallback();
    return;
  }
  exchange->PostGameData(hostname, appKey, userName, gameData, std::move(successCallback), std::move(failedCallback));
}

void GameDataManager::LoadGameDataFromServer(const std::string& hostname, std::string_view appKey,
                                             std::function<void(const std::vector<std::uint8_t>&, std::optional<std::int64_t>)> successCallback,
                                             std::function<void(bool replied)> failedCallback,
                                             const std::optional<platform::PlayerIdentity>& as,
                                             std::function<void()> noCopyCallback) {
  CloudSaveExchange* exchange = Exchange();
  if (exchange == nullptr) {
    platform::LogWarning("GameDataManager: no game-data server connection; nothing is fetched");
    // False says that no server replied, which differs from a server that answered but held no
    // record; that case goes to noCopyCallback.
    if (failedCallback) failedCallback(false);
    return;
  }
  if (as) {
    exchange->LoadGameDataFromServerAs(hostname, appKey, *as, std::move(successCallback), std::move(failedCallback),
                                       std::move(noCopyCallback));
    return;
  }
  exchange->LoadGameDataFromServer(hostname, appKey, std::move(successCallback), std::move(failedCallback),
                                   std::move(noCopyCallback));
}

Result<PlayerStatistics> GameDataManager::DecodeFetchedRecord(std::span<const std::uint8_t> loadedData) {
  // Takes the raw stream bytes, with the Base64 layer already removed, unlike the text kept in the
  // store.
  Result<PlayerStatistics> record = ByteArrayToObject(loadedData);
  if (record.IsOk()) Repair(record.Value());
  return record;
}

bool GameDataManager::OverwriteData(std::span<const std::uint8_t> loadedData) {
  Result<PlayerStatistics> record = DecodeFetchedRecord(loadedData);
  if (!record.IsOk()) {
    platform::LogError("GameDataManager: the restored record cannot be read (" + record.Error() + "); the local record is kept");
    return false;
  }
  // Has to be a named object that lives to the end of the method: it joins the backup and the
  // writes of SaveData below, so the store never holds the new record without the copy of the old
  // one.
  const auto group = SaveGroup();
  // The record being replaced stays in the store, so a restore chosen by mistake loses nothing.
  if (!WriteBackup(Base64::Encode(ObjectToByteArray(_playerStat)))) {
    platform::LogError("GameDataManager: the local record could not be kept before the restore; nothing is restored");
    return false;
  }
  // Memory changes only after the copy has decoded and the old record has its backup, so both
  // failure paths above leave _playerStat untouched.
  _playerStat = std::move(record).Value();
  SaveData(true);
  return true;
}

std::vector<std::uint8_t> GameDataManager::ObjectToByteArray(const PlayerStatistics& obj) {
  return NrbfWriter::WritePlayerStatistics(obj);
}

Result<PlayerStatistics> GameDataManager::ByteArrayToObject(std::span<const std::uint8_t> arrBytes) {
  Result<NrbfReader::Outcome> outcome = NrbfReader::ReadPlayerStatistics(arrBytes);
  if (!outcome.IsOk()) return Result<PlayerStatistics>::Error(outcome.Error());
  // A missing member is not an error: the record loads with the default for it, and Repair later
  // brings short lists up to length.
  for (const std::string& member : outcome.Value().missingMembers) {
    platform::LogInfo("GameDataManager: the record has no member " + member + "; it keeps its default");
  }
  return Result<PlayerStatistics>::Ok(std::move(outcome.Value().record));
}

PlayerStatistics GameDataManager::NewRecord() {
  // The loop appends to the lists, so it relies on a new PlayerStatistics starting with empty
  // ones.
  PlayerStatistics record;
  for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
    record._isAgeUnlock.push_back(true);
    record._unlockBuildingIndex.push_back(0);
    record._unlockBuildingRewardIndex.push_back(NewRewardList(Constants_Glyphora::_ageBuildingCount[static_cast<std::size_t>(age)]));
  }
  record._selectedAgeIndex = 0;
  record._rewindItemCount = 5;
  record._clearItemCount = 2;
  record._levelUpItemCount = 2;
  record._isAdViewSort = false;
  return record;
}

void GameDataManager::Repair(PlayerStatistics& record) {
  constexpr auto ageCount = static_cast<std::size_t>(Constants_Glyphora::_ageCount);
  if (record._isAgeUnlock.size() < ageCount) record._isAgeUnlock.resize(ageCount, true);
  // Overwrites the stored values as well, so an age saved as locked becomes playable. A list
  // longer than ageCount keeps its length.
  record._isAgeUnlock.assign(record._isAgeUnlock.size(), true);
  if (record._unlockBuildingIndex.size() < ageCount) record._unlockBuildingIndex.resize(ageCount, 0);
  // Starts at the first missing age: with two lists stored, only the lists from index 2 on are
  // built and the player's collected rewards in the first two stay.
  for (std::size_t age = record._unlockBuildingRewardIndex.size(); age < ageCount; ++age) {
    record._unlockBuildingRewardIndex.push_back(NewRewardList(Constants_Glyphora::_ageBuildingCount[age]));
  }
  // Every per-age table is indexed by the selected age, so an unknown one would read past them.
  if (record._selectedAgeIndex < 0 || record._selectedAgeIndex >= Constants_Glyphora::_ageCount) {
    platform::LogWarning("GameDataManager: the record selects unknown age " + std::to_string(record._selectedAgeIndex) +
                         "; age 0 is selected");
    record._selectedAgeIndex = 0;
  }
  // Has to come last, because ClampValues indexes _unlockBuildingIndex for every known age and
  // relies on the resize above.
  ClampValues(record);
}

void GameDataManager::ClampValues(PlayerStatistics& record) {
  const auto clamp = [](std::int32_t& value, std::int32_t low, std::int32_t high, const std::string& name) {
    const std::int32_t repaired = std::clamp(value, low, high);
    if (repaired == value) return;
    platform::LogWarning("GameDataManager: the record's " + name + " " + std::to_string(value) + " is outside " +
                         std::to_string(low) + " ... " + std::to_string(high) + "; " + std::to_string(repaired) + " is used");
    value = repaired;
  };
  // Ages beyond the known ones keep their entries (the stored shape); their values are not shown.
  for (std::size_t age = 0; age < static_cast<std::size_t>(Constants_Glyphora::_ageCount); ++age) {
    const int buildings = Constants_Glyphora::_ageBuildingCount[age];
    // Level indexes start at 0, so an age with 7 buildings allows 0 to 6 and a stored 9 becomes 6.
    // Each age needs at least one building, since std::clamp requires low not to exceed high.
    clamp(record._unlockBuildingIndex[age], 0, buildings - 1, "_unlockBuildingIndex[" + std::to_string(age) + "]");
  }
  // Goes by the stored lengths rather than the building counts, so extra ages and longer inner
  // lists are covered too. An entry of 3 becomes 1 and one of -1 becomes 0.
  for (std::size_t age = 0; age < record._unlockBuildingRewardIndex.size(); ++age) {
    std::vector<std::int32_t>& rewards = record._unlockBuildingRewardIndex[age];
    for (std::size_t level = 0; level < rewards.size(); ++level) {
      clamp(rewards[level], 0, 1, "_unlockBuildingRewardIndex[" + std::to_string(age) + "][" + std::to_string(level) + "]");
    }
  }
  clamp(record._rewindItemCount, 0, _maxItemCount, "_rewindItemCount");
  clamp(record._clearItemCount, 0, _maxItemCount, "_clearItemCount");
  clamp(record._levelUpItemCount, 0, _maxItemCount, "_levelUpItemCount");
  // The upper bound is the type's own maximum, so only a negative score is changed.
  clamp(record._bestScore, 0, INT32_MAX, "_bestScore");
}

std::optional<std::string> GameDataManager::FreeBackupKey(const std::string* text, bool& isKept) const {
  isKept = false;
  // If key 1 holds another text and key 2 holds this one, key 2 is returned with isKept true. The
  // search ends at the first free number, so it finds an earlier copy only if no gap comes before
  // it.
  for (int n = 1; n <= kMaxBackups; ++n) {
    std::string key = std::string(_backupKeyPrefix) + std::to_string(n);
    if (!_store.HasKey(key)) return key;
    if (text != nullptr && _store.TypeOf(key) == platform::PreferenceStore::ValueType::Text && _store.GetString(key, "") == *text) {
      isKept = true;  // this text is kept already
      return key;
    }
  }
  platform::LogError("GameDataManager: no free backup key for the record; it stays under \"" + std::string(_recordKey) + "\"");
  return std::nullopt;
}

bool GameDataManager::WriteBackup(const std::string& text) {
  bool isKept = false;
  const std::optional<std::string> key = FreeBackupKey(&text, isKept);
  if (!key) return false;
  // Counts as success without a write. Two starts in a row with the same unreadable text therefore
  // leave one backup, not two.
  if (isKept) return true;
  if (!_store.SetString(*key, text)) {
    platform::LogError("GameDataManager: the record could not be copied to \"" + *key + "\"; it stays under \"" +
                       std::string(_recordKey) + "\" until it can");
    return false;
  }
  platform::LogWarning("GameDataManager: the record is kept under \"" + *key + "\"");
  return true;
}

bool GameDataManager::BackUpStoredRow() {
  // A text row goes through WriteBackup so that an identical copy is recognised. Other rows have
  // no text to compare, so each call for them takes a new number.
  if (_store.TypeOf(_recordKey) == platform::PreferenceStore::ValueType::Text) return WriteBackup(_store.GetString(_recordKey, ""));
  bool isKept = false;
  const std::optional<std::string> key = FreeBackupKey(nullptr, isKept);
  if (!key) return false;
  // Copies the row inside the store, because reading an int or unreadable row as text would lose
  // what it holds.
  if (!_store.CopyKey(_recordKey, *key)) {
    platform::LogError("GameDataManager: the record could not be copied to \"" + *key + "\"; it stays under \"" +
                       std::string(_recordKey) + "\" until it can");
    return false;
  }
  platform::LogWarning("GameDataManager: the record is kept under \"" + *key + "\" as it was stored");
  return true;
}

void GameDataManager::SetUndoData(std::string_view data) { _store.SetString(kUndoDataKey, data); }
std::string GameDataManager::GetUndoData() const { return _store.GetString(kUndoDataKey, ""); }

void GameDataManager::SetPrevScoreData(std::string_view data) { _store.SetString(kPrevScoreDataKey, data); }
std::string GameDataManager::GetPrevScoreData() const { return _store.GetString(kPrevScoreDataKey, ""); }

void GameDataManager::SetReviewVersion(std::string_view review) { _store.SetString(kReviewVersionKey, review); }
std::string GameDataManager::GetReviewVersion() const { return _store.GetString(kReviewVersionKey, "0"); }

void GameDataManager::SetReviewDate(const platform::DateTime& date) {
  _store.SetString(kReviewDateKey, KorveltaUtility::DateTimeToString(date));
}

platform::DateTime GameDataManager::GetReviewDate() const {
  const std::string text = _store.GetString(kReviewDateKey, kDefaultReviewDate);
  // A row that does not parse gives the default date with a warning; the bad text stays in the
  // store until the next SetReviewDate.
  if (const auto date = KorveltaUtility::StringToDateTime(text)) return *date;
  platform::LogWarning("GameDataManager: stored \"ReviewDate\" \"" + text + "\" is not a date; " + std::string(kDefaultReviewDate) + " is used");
  return *KorveltaUtility::StringToDateTime(kDefaultReviewDate);
}

void GameDataManager::SetIsFirstPlay(bool isFirst) { _store.SetInt(kIsFirstPlayKey, AsInt(isFirst)); }
// A missing row reads as true, so a new player counts as playing for the first time until the
// setter stores 0.
bool GameDataManager::GetIsFirstPlay() const { return _store.GetInt(kIsFirstPlayKey, 1) == 1; }

void GameDataManager::SetIsLoadFromCloud(bool isLoad) { _store.SetInt(kIsLoadFromCloudKey, AsInt(isLoad)); }
bool GameDataManager::GetIsLoadFromCloud() const { return _store.GetInt(kIsLoadFromCloudKey, 0) != 0; }

void GameDataManager::SetUpdateVersion(int versionCode) { _store.SetInt(kVersionCodeKey, versionCode); }
int GameDataManager::GetUpdateVersion() const { return _store.GetInt(kVersionCodeKey, 4); }

// The row is named ios_controller although it holds this flag; the number from SetController lives
// under a separate key, Controller.
void GameDataManager::SetIsUpdated(bool isUpdated) { _store.SetInt(kIosControllerKey, AsInt(isUpdated)); }
bool GameDataManager::GetIsUpdated() const { return _store.GetInt(kIosControllerKey, 0) != 0; }

void GameDataManager::SetIsUpdateAge(bool isUpdate) { _store.SetInt(kIsUpdateAgeKey, AsInt(isUpdate)); }
bool GameDataManager::GetIsUpdateAge() const { return _store.GetInt(kIsUpdateAgeKey, 1) == 1; }

void GameDataManager::SetIsFirstSanta(bool isFirst) { _store.SetInt(kIsFirstSantaKey, AsInt(isFirst)); }
bool GameDataManager::GetIsFirstSanta() const { return _store.GetInt(kIsFirstSantaKey, 1) == 1; }

void GameDataManager::SetController(int controllerNum) { _store.SetInt(kControllerKey, controllerNum); }
int GameDataManager::GetController() const { return _store.GetInt(kControllerKey, 0); }

void GameDataManager::SetIsChecked(bool isCheck) { _store.SetInt(kIsCheckedKey, AsInt(isCheck)); }
// Only a stored 1 reads as true here, while getters that compare with 0 accept any other number.
// The setters write just 0 or 1, so the two forms agree on their values.
bool GameDataManager::GetIsChecked() const { return _store.GetInt(kIsCheckedKey, 0) == 1; }

void GameDataManager::SetBuildingReward(int index) { _store.SetInt(kNewBuildingRewardKey, index); }
// 0 is returned both for a missing row and for a stored 0, so callers cannot tell the two apart.
int GameDataManager::GetBuildingReward() const { return _store.GetInt(kNewBuildingRewardKey, 0); }

void GameDataManager::SetNewBuildingLevel(int index) { _store.SetInt(kBuildingLevelKey, index); }
int GameDataManager::GetNewBuildingLevel() const { return _store.GetInt(kBuildingLevelKey, 0); }

}  // namespace glyphora
