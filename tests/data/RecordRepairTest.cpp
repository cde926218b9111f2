// The record's repair step, rows of the wrong type, the backup before a restore and the hold of
// cloud saves, each against the real SQLite store in a temporary folder.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "ScratchFolder.h"
#include "data/Base64.h"
#include "data/CloudSaveSink.h"
#include "data/GameDataManager.h"
#include "data/NrbfWriter.h"
#include "platform/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace glyphora {
namespace {

constexpr std::string_view kRecordKey = "StageClearState";

// Keeps each text it is sent, so a test can check both how many cloud saves went out and what they
// held.
class RecordingSink final : public CloudSaveSink {
 public:
  void SaveRecord(const std::string& base64) override { records.push_back(base64); }
  std::vector<std::string> records;
};

// Counts lines, not occurrences: a line holding the fragment twice adds 1. SetUp clears the log,
// so the count covers the current test.
int LogCount(std::string_view fragment) {
  int count = 0;
  for (const std::string& line : platform::LogLines()) count += line.find(fragment) != std::string::npos ? 1 : 0;
  return count;
}

std::string TextOf(const PlayerStatistics& record) { return Base64::Encode(NrbfWriter::WritePlayerStatistics(record)); }

// Falls back to a default record when the text cannot be decoded or read, so a failure shows up as
// a mismatch with the expected record.
PlayerStatistics Decoded(const std::string& text) {
  const auto bytes = Base64::Decode(text);
  if (!bytes.IsOk()) return {};
  const auto record = GameDataManager::ByteArrayToObject(bytes.Value());
  return record.IsOk() ? record.Value() : PlayerStatistics{};
}

class RecordRepairTest : public ::testing::Test {
 protected:
  // Leaves LoadData to the test, so that a test can first put a row of its own into the store.
  void SetUp() override {
    platform::SetLogEcho(false);
    platform::ClearLog();
    store = platform::SqlitePreferenceStore::Open(folder.Path());
    manager = std::make_unique<GameDataManager>(*store);
    manager->SetClock(&clock);
  }
  // The echo setting is global, so it is put back for whatever tests run next in the process.
  void TearDown() override { platform::SetLogEcho(true); }

  // Closes and reopens the store and the manager, as a new launch does.
  void Relaunch() {
    // The manager was built on the store and goes first; the store then closes before the same
    // folder is opened again. The new manager is given neither the fixed clock nor a sink.
    manager.reset();
    store.reset();
    store = platform::SqlitePreferenceStore::Open(folder.Path());
    manager = std::make_unique<GameDataManager>(*store);
    manager->LoadData();
  }

  // Members are destroyed in reverse order: manager, store, folder, clock. The manager therefore
  // goes before the store and clock it was given, and the store before its folder.
  platform::FixedClock clock{platform::DateTime{2026, 6, 15, 12, 0, 7}};
  testing_support::ScratchFolder folder;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  std::unique_ptr<GameDataManager> manager;
};

struct RepairCase {
  const char* name;
  std::function<void(PlayerStatistics&)> damage;
  std::function<void(PlayerStatistics&)> expected;  // applied to the undamaged record
  // Fragment of the log line: the field, with its index for a list, and the bad value.
  const char* logged;
};

// The base class is already a ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second one.
class RepairTest : public RecordRepairTest, public ::testing::WithParamInterface<RepairCase> {};

// A stored record with a value the game cannot show loads with that value clamped, logged once,
// and the repaired record still has the stored shape (every list keeps its length).
TEST_P(RepairTest, ClampsTheValueLogsItOnceAndKeepsTheShape) {
  PlayerStatistics record = GameDataManager::NewRecord();
  record._unlockBuildingIndex = {3, 4, 5, 6, 7, 8, 9, 10};
  // Copied before the damage, so the two records differ only by what the case's two functions do.
  PlayerStatistics expected = record;
  GetParam().damage(record);
  GetParam().expected(expected);
  ASSERT_TRUE(store->SetString(kRecordKey, TextOf(record)));
  manager->LoadData();
  EXPECT_EQ(manager->_playerStat, expected);
  // Exactly one line: a silent repair and a repeated message both fail.
  EXPECT_EQ(LogCount(GetParam().logged), 1) << GetParam().logged;
  // The writer's output of the repaired record reads back as the same record.
  EXPECT_EQ(Decoded(TextOf(manager->_playerStat)), expected);
}

// The upper bound of a level index depends on its position: entry 3 falls from 500 to 14, entry 0
// from 2147483647 to 8. Negative values rise to 0. A reward state of 7 becomes 1, and in the short
// list {1, 1, 1, -4} only the last entry changes, so the length stays 4.
INSTANTIATE_TEST_SUITE_P(
    Values, RepairTest,
    ::testing::Values(
        RepairCase{"LevelIndexBeyondTheAge", [](PlayerStatistics& r) { r._unlockBuildingIndex[3] = 500; },
                   [](PlayerStatistics& r) { r._unlockBuildingIndex[3] = 14; }, "_unlockBuildingIndex[3] 500"},
        RepairCase{"LevelIndexIntMax", [](PlayerStatistics& r) { r._unlockBuildingIndex[0] = INT_MAX; },
                   [](PlayerStatistics& r) { r._unlockBuildingIndex[0] = 8; }, "_unlockBuildingIndex[0] 2147483647"},
        RepairCase{"NegativeLevelIndex", [](PlayerStatistics& r) { r._unlockBuildingIndex[7] = -3; },
                   [](PlayerStatistics& r) { r._unlockBuildingIndex[7] = 0; }, "_unlockBuildingIndex[7] -3"},
        RepairCase{"NegativeUndoItems", [](PlayerStatistics& r) { r._rewindItemCount = -5; },
                   [](PlayerStatistics& r) { r._rewindItemCount = 0; }, "_rewindItemCount -5"},
        RepairCase{"CleanerItemsIntMax", [](PlayerStatistics& r) { r._clearItemCount = INT_MAX; },
                   [](PlayerStatistics& r) { r._clearItemCount = GameDataManager::_maxItemCount; }, "_clearItemCount 2147483647"},
        RepairCase{"NegativeWandItems", [](PlayerStatistics& r) { r._levelUpItemCount = INT_MIN; },
                   [](PlayerStatistics& r) { r._levelUpItemCount = 0; }, "_levelUpItemCount -2147483648"},
        RepairCase{"NegativeBestScore", [](PlayerStatistics& r) { r._bestScore = -1; },
                   [](PlayerStatistics& r) { r._bestScore = 0; }, "_bestScore -1"},
        RepairCase{"RewardStateAboveOne", [](PlayerStatistics& r) { r._unlockBuildingRewardIndex[2][5] = 7; },
                   [](PlayerStatistics& r) { r._unlockBuildingRewardIndex[2][5] = 1; }, "_unlockBuildingRewardIndex[2][5] 7"},
        RepairCase{"NegativeRewardStateInAShortList",
                   [](PlayerStatistics& r) { r._unlockBuildingRewardIndex[6] = {1, 1, 1, -4}; },
                   [](PlayerStatistics& r) { r._unlockBuildingRewardIndex[6] = {1, 1, 1, 0}; }, "_unlockBuildingRewardIndex[6][3] -4"}),
    [](const auto& info) { return std::string(info.param.name); });

// A record row that is not a text would read as "no record" and be replaced at the first save.
TEST_F(RecordRepairTest, ARecordRowOfAnotherTypeIsKeptAsideBeforeTheFirstSave) {
  ASSERT_TRUE(store->SetInt(kRecordKey, 15767));
  manager->LoadData();
  // The unusable row does not stop the load: the game goes on with a new record.
  EXPECT_EQ(manager->_playerStat, GameDataManager::NewRecord());
  EXPECT_TRUE(platform::LogContains("is not a text (an int)"));
  // This save writes a text under the record's key, so the int must have been put under the backup
  // key by then.
  manager->SaveData(false);

  // Checks what a newly opened store reads back, and that loading again makes no second backup.
  Relaunch();
  EXPECT_EQ(store->TypeOf("StageClearState_Backup_1"), platform::PreferenceStore::ValueType::Int);
  EXPECT_EQ(store->GetInt("StageClearState_Backup_1", 0), 15767);
  EXPECT_EQ(store->TypeOf(kRecordKey), platform::PreferenceStore::ValueType::Text);
  EXPECT_FALSE(store->HasKey("StageClearState_Backup_2"));
}

TEST_F(RecordRepairTest, ARestoreKeepsTheLocalRecordAndItsDateUnderABackupKey) {
  manager->LoadData();
  manager->_playerStat._bestScore = 15767;
  manager->_playerStat._unlockBuildingIndex = {7, 7, 7, 8, 7, 8, 7, 8};
  manager->SaveData(false);
  // Taken after the save, so it equals the stored record that the restore is about to replace.
  const PlayerStatistics local = manager->_playerStat;
  EXPECT_EQ(manager->GetSavedAt(), "2026/06/15 12:00:07");

  const PlayerStatistics older = GameDataManager::NewRecord();
  EXPECT_TRUE(manager->OverwriteData(NrbfWriter::WritePlayerStatistics(older)));
  EXPECT_EQ(manager->_playerStat, older);

  // After the restart the restored record must come from the store, not from the old manager's
  // memory, and the single backup must still hold the local one.
  Relaunch();
  EXPECT_EQ(manager->_playerStat, older);
  EXPECT_EQ(Decoded(store->GetString("StageClearState_Backup_1", "")), local);
  EXPECT_FALSE(store->HasKey("StageClearState_Backup_2"));
}

TEST_F(RecordRepairTest, CloudSavesWaitForTheRestoreQuestionAndOnlyTheNewestIsSent) {
  RecordingSink sink;
  manager->SetCloudSaveSink(&sink);
  manager->LoadData();
  // From here on a save with true is kept back from the sink until the release, while the local
  // write goes ahead.
  manager->HoldCloudSaves();
  manager->_playerStat._bestScore = 10;
  manager->SaveData(true);
  manager->_playerStat._bestScore = 20;
  manager->SaveData(true);
  EXPECT_TRUE(sink.records.empty());
  EXPECT_EQ(Decoded(store->GetString(kRecordKey, ""))._bestScore, 20);  // local saves are not held

  manager->ReleaseCloudSaves();
  // Two saves were held, yet one record arrives, and it carries the later score of 20.
  ASSERT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(Decoded(sink.records[0])._bestScore, 20);
  // A second release has nothing left to send. The total of 2 below is the earlier record plus the
  // save that follows; a repeat would make it 3.
  manager->ReleaseCloudSaves();
  manager->SaveData(true);
  EXPECT_EQ(sink.records.size(), 2u);
}

}  // namespace
}  // namespace glyphora
