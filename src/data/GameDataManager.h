#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/PlayerStatistics.h"
#include "data/Result.h"
#include "platform/Clock.h"
#include "platform/GamesService.h"
#include "platform/PreferenceStore.h"

namespace glyphora {

class CloudSaveExchange;
class CloudSaveSink;

// Owns the player record and is the one way to the small stored flags. The record is stored
// under "StageClearState" as Base64 of its binary object stream; each flag has a key of its own.
// The record in memory is the authority: a failed save leaves it as it is and the next save
// writes it. A stored record that cannot be read is never thrown away: its text is copied to
// "StageClearState_Backup_<n>" (n = 1, 2, ... the first free number) before a new record is
// used, and the unreadable text is not overwritten until that copy has been written. A record
// row of another type (an int, or a row the store cannot read) counts as unreadable too and is
// copied as it is. The record in memory is also copied there before a restore replaces it.
class GameDataManager {
 public:
  static constexpr std::string_view _recordKey = "StageClearState";
  static constexpr std::string_view _backupKeyPrefix = "StageClearState_Backup_";
  // When the record was last saved on this device, "yyyy/MM/dd HH:mm:ss" (local time); written
  // with the record in one commit.
  static constexpr std::string_view _savedAtKey = "StageClearState_SavedAt";
  // Set (int 1) when the stored record could not be read and a new one is used; cleared once the
  // player has answered the offer of the server copy, or the server holds none. While it is set,
  // cloud saves are held and each sign-in offers the server copy again, so the new record never
  // replaces the server copy before the player has chosen.
  static constexpr std::string_view _recordLostKey = "StageClearState_Lost";
  // Item counts are kept at most this high, so no reward can overflow a count.
  static constexpr std::int32_t _maxItemCount = 9999;

  explicit GameDataManager(platform::PreferenceStore& store);
  ~GameDataManager();
  GameDataManager(const GameDataManager&) = delete;
  GameDataManager& operator=(const GameDataManager&) = delete;

  // The application's instance; null until its owner registers one. An instance that is
  // destroyed while registered unregisters itself.
  static GameDataManager* GetSharedInstance();
  static void SetSharedInstance(GameDataManager* instance);

  // Where cloud saves go: this sink when one is set, otherwise the application's
  // CloudSaveExchange (none: nothing is sent).
  void SetCloudSaveSink(CloudSaveSink* sink) { _cloudSaveSink = sink; }
  // The server exchange used by PostGameData and LoadGameDataFromServer; the application's
  // shared one unless set.
  void SetCloudSaveExchange(CloudSaveExchange* exchange) { _cloudSaveExchange = exchange; }
  // The clock that dates each save; the engine's unless set.
  void SetClock(const platform::Clock* clock) { _clock = clock; }

  // Starts storing `gameData` on the game-data server; returns at once. Without an exchange
  // nothing is sent and the failure callback runs.
  void PostGameData(const std::string& hostname, std::string_view appKey, const std::string& userName,
                    const std::string& gameData, std::function<void()> successCallback = {},
                    std::function<void()> failedCallback = {});
  // Starts fetching the local user's server copy, or that of `as` when given (an identity not
  // taken over yet); the success callback receives the decoded record bytes, `noCopyCallback`
  // (when given, instead of the failure callback) runs when the server holds no record. The
  // failure callback learns whether the server replied (see CloudSaveExchange::FetchFailedCallback).
  // Returns at once.
  void LoadGameDataFromServer(const std::string& hostname, std::string_view appKey,
                              std::function<void(const std::vector<std::uint8_t>&, std::optional<std::int64_t>)> successCallback = {},
                              std::function<void(bool replied)> failedCallback = {},
                              const std::optional<platform::PlayerIdentity>& as = std::nullopt,
                              std::function<void()> noCopyCallback = {});

  // Writes made while the returned object lives (flags, the undo texts, SaveData) reach the
  // store together in one commit when it ends: values that belong together, such as the two
  // undo texts or the cleared history and the record at the end of a game, are never stored
  // apart, whenever the program stops.
  platform::PreferenceStore::Transaction SaveGroup() { return platform::PreferenceStore::Transaction(_store); }

  // Fills the record from the store, or builds a first-launch record.
  void LoadData();
  // Writes the record to the store; with isCloud also hands its text to the cloud save sink.
  void SaveData(bool isCloud);
  // Replaces the record with one decoded from a fetched copy, repairs it and saves it with
  // isCloud; the record it replaces is first kept under a backup key (in the same commit). A
  // copy that cannot be read changes nothing. True when the record was replaced.
  bool OverwriteData(std::span<const std::uint8_t> loadedData);
  // A fetched copy decoded and repaired as a restore would use it; the error says why it cannot
  // be offered (not a stream, another class, ...).
  static Result<PlayerStatistics> DecodeFetchedRecord(std::span<const std::uint8_t> loadedData);

  // While held, cloud saves are not sent: only the newest record text is kept. Held from the
  // start of a run whose one-time restore question is still to come, so no save can replace the
  // server copy before the player has been asked.
  void HoldCloudSaves();
  // Ends the hold and sends the newest held record once.
  void ReleaseCloudSaves();
  // Saves the record and stores it on the server at once, for a transfer code that is to carry
  // the progress as it is now; `done` receives whether the server accepted it (false when no
  // one is signed in, cloud saves are held, or the store failed).
  void StoreOnServerNow(std::function<void(bool stored)> done);
  // The stored record could not be read (at this start or an earlier one) and the player has
  // not yet been offered the server copy in its place.
  bool IsLocalRecordLost() const;
  void SetLocalRecordLost(bool isLost);
  // This start found the stored record unreadable.
  bool WasRecordUnreadableAtLoad() const { return _wasRecordUnreadable; }
  bool IsHoldingCloudSaves() const { return _isHoldingCloudSaves; }
  // The stored time of the last save, empty when none was stored.
  std::string GetSavedAt() const;

  static std::vector<std::uint8_t> ObjectToByteArray(const PlayerStatistics& obj);
  static Result<PlayerStatistics> ByteArrayToObject(std::span<const std::uint8_t> arrBytes);

  // A first-launch record: every age playable, level index 0, reward lists by the j < 3 rule,
  // 5 undo, 2 cleaner and 2 magic-wand items, age 0 selected.
  static PlayerStatistics NewRecord();
  // Brings a loaded record up to the current ages: lists grown to one entry per age, every age
  // playable, reward lists built for missing ages (existing inner lists keep their length), and
  // a selected age outside the known ages reset to 0. Then clamps every value to what the game
  // can show: each age's level index within its buildings, item counts 0 ... _maxItemCount, the
  // best score at least 0, reward entries 0 or 1. Each repaired value is logged once; the lists
  // keep their lengths, so the record keeps its stored shape.
  static void Repair(PlayerStatistics& record);

  void SetUndoData(std::string_view data);
  std::string GetUndoData() const;
  void SetPrevScoreData(std::string_view data);
  std::string GetPrevScoreData() const;
  void SetReviewVersion(std::string_view review);
  std::string GetReviewVersion() const;
  void SetReviewDate(const platform::DateTime& date);
  platform::DateTime GetReviewDate() const;
  void SetIsFirstPlay(bool isFirst);
  bool GetIsFirstPlay() const;
  void SetIsLoadFromCloud(bool isLoad);
  bool GetIsLoadFromCloud() const;
  void SetUpdateVersion(int versionCode);
  int GetUpdateVersion() const;
  void SetIsUpdated(bool isUpdated);
  bool GetIsUpdated() const;
  void SetIsUpdateAge(bool isUpdate);
  bool GetIsUpdateAge() const;
  void SetIsFirstSanta(bool isFirst);
  bool GetIsFirstSanta() const;
  void SetController(int controllerNum);
  int GetController() const;
  void SetIsChecked(bool isCheck);
  bool GetIsChecked() const;
  void SetBuildingReward(int index);
  int GetBuildingReward() const;
  void SetNewBuildingLevel(int index);
  int GetNewBuildingLevel() const;

  PlayerStatistics _playerStat;
  // Per age, the record level index taken when the record was loaded.
  std::vector<std::int32_t> _currentUnlockBuildingCount;

 private:
  // Copies a record text to a free backup key (none if it is kept already); false if the store
  // refused it.
  bool WriteBackup(const std::string& text);
  // The first free backup key, or the one that holds `text` already (then isKept is true).
  std::optional<std::string> FreeBackupKey(const std::string* text, bool& isKept) const;
  static void ClampValues(PlayerStatistics& record);
  // Copies the row under the record key, whatever its type, to a free backup key.
  bool BackUpStoredRow();
  // The stored record cannot be read: it is kept aside, the loss is noted, a new record is used.
  void UseNewRecordForUnreadable();
  void SendCloudSave(const std::string& text);

  CloudSaveExchange* Exchange() const;

  platform::PreferenceStore& _store;
  CloudSaveSink* _cloudSaveSink = nullptr;
  CloudSaveExchange* _cloudSaveExchange = nullptr;
  // The stored record is unreadable and its backup copy could not be written yet.
  bool _isBackupPending = false;
  const platform::Clock* _clock = nullptr;
  bool _isHoldingCloudSaves = false;
  bool _wasRecordUnreadable = false;
  std::optional<std::string> _heldCloudText;

  static GameDataManager* _sharedInstance;
};

}  // namespace glyphora
