/*
 * Drives GameDataManager over an in-memory preference store and checks the record it holds, the
 * text it stores and the messages it logs. A typical test puts a text under the record key, loads
 * it, changes the public record, saves, and decodes the stored text again to compare. Loading
 * comes first because it decides whether the old text must be backed up before a save may replace
 * it. Parameterised suites reuse the same fixture for unreadable texts and for the single flags.
 * The last test repeats the round trip on a SQLite store in a temporary folder, closing it in
 * between.
 */
#include "data/GameDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "NrbfFixtures.h"
#include "data/Base64.h"
#include "data/CloudSaveSink.h"
#include "data/Constants_Glyphora.h"
#include "data/NrbfWriter.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace glyphora {
namespace {

constexpr std::string_view kRecordKey = "StageClearState";
const std::string kFirstBackupKey = "StageClearState_Backup_1";

class RecordingSink final : public CloudSaveSink {
 public:
  // Keeps the texts in call order, so a test can check both how often the manager sent a record
  // and what it sent.
  void SaveRecord(const std::string& base64) override { records.push_back(base64); }
  std::vector<std::string> records;
};

// Encodes in two layers, object stream first and Base64 around it; Stored undoes them in the
// opposite order.
std::string TextOf(const PlayerStatistics& record) { return Base64::Encode(NrbfWriter::WritePlayerStatistics(record)); }

// The record a stored text holds; a default record when it cannot be read.
PlayerStatistics Stored(const platform::PreferenceStore& store) {
  const auto bytes = Base64::Decode(store.GetString(kRecordKey, ""));
  if (!bytes.IsOk()) return {};
  const auto record = GameDataManager::ByteArrayToObject(bytes.Value());
  return record.IsOk() ? record.Value() : PlayerStatistics{};
}

// The reward list of an untouched age: the first three entries are 1 and the rest 0, so
// RewardList(5) is 1, 1, 1, 0, 0. The test against size keeps lists shorter than three in bounds.
std::vector<std::int32_t> RewardList(std::size_t size) {
  std::vector<std::int32_t> list(size, 0);
  for (std::size_t j = 0; j < size && j < 3; ++j) list[j] = 1;
  return list;
}

class GameDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLogEcho(false);
    // The log outlives a single test, so messages left by an earlier one could satisfy a
    // LogContains check here.
    platform::ClearLog();
  }
  void TearDown() override { platform::SetLogEcho(true); }

  // Replaces the stored text and loads it into the same manager, so calling it twice acts like two
  // launches that find different texts.
  void LoadFrom(const std::string& text) {
    store.SetString(kRecordKey, text);
    manager.LoadData();
  }

  // Declared before the manager, which is built on it; members are destroyed in reverse order, so
  // the store also outlives the manager.
  platform::MemoryPreferenceStore store;
  GameDataManager manager{store};
  RecordingSink sink;
};

// ---- Loading ---------------------------------------------------------------------------------

TEST_F(GameDataManagerTest, FirstLaunchBuildsANewRecordWithoutStoringIt) {
  // A stored empty text must count as no record, not as an unreadable one. The second pass loads
  // into the same manager, over the record that the first pass built.
  for (const bool emptyTextStored : {false, true}) {
    SCOPED_TRACE(emptyTextStored ? "empty text stored" : "no key");
    if (emptyTextStored) store.SetString(kRecordKey, "");
    manager.LoadData();
    const PlayerStatistics& record = manager._playerStat;
    EXPECT_EQ(record._isAgeUnlock, std::vector<bool>(8, true));
    EXPECT_EQ(record._unlockBuildingIndex, std::vector<std::int32_t>(8, 0));
    ASSERT_EQ(record._unlockBuildingRewardIndex.size(), 8u);
    EXPECT_EQ(record._unlockBuildingRewardIndex[0], (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(record._unlockBuildingRewardIndex[7], RewardList(18));
    EXPECT_EQ(record._selectedAgeIndex, 0);
    EXPECT_EQ(record._rewindItemCount, 5);
    EXPECT_EQ(record._clearItemCount, 2);
    EXPECT_EQ(record._levelUpItemCount, 2);
    EXPECT_EQ(record._bestScore, 0);
    EXPECT_FALSE(record._isAdViewSort);
    EXPECT_TRUE(platform::LogContains("No Data"));
    // The fallback "(none)" tells a missing key from a stored empty text, which proves that
    // loading wrote nothing in either case.
    EXPECT_EQ(store.GetString(kRecordKey, "(none)"), emptyTextStored ? "" : "(none)");
  }
}

TEST_F(GameDataManagerTest, LoadingTwiceDoesNotAppendToTheRecord) {
  manager.LoadData();
  manager.LoadData();
  // Loading must start from a clean record: if the second load appended to the lists of the first,
  // they would hold 16 ages instead of 8.
  EXPECT_EQ(manager._playerStat, GameDataManager::NewRecord());
}

TEST_F(GameDataManagerTest, GrowsAnOlderRecordToEveryAge) {
  LoadFrom(fixtures::RecordText("six_ages"));
  EXPECT_TRUE(platform::LogContains("Data Exist"));
  const PlayerStatistics& record = manager._playerStat;
  EXPECT_EQ(record._isAgeUnlock, std::vector<bool>(8, true));
  EXPECT_EQ(record._unlockBuildingIndex, std::vector<std::int32_t>(8, 0));
  ASSERT_EQ(record._unlockBuildingRewardIndex.size(), 8u);
  // The lists at 6 and 7 get the lengths a new record gives them, 16 and 18, while the list at 5
  // is left as it was read.
  EXPECT_EQ(record._unlockBuildingRewardIndex[6], RewardList(16));
  EXPECT_EQ(record._unlockBuildingRewardIndex[7], RewardList(18));
  EXPECT_EQ(record._unlockBuildingRewardIndex[5], RewardList(21));  // stored, unchanged
}

TEST_F(GameDataManagerTest, BuildsEveryRewardListForARecordWithoutThem) {
  LoadFrom(fixtures::RecordText("no_reward_member"));
  ASSERT_EQ(manager._playerStat._unlockBuildingRewardIndex.size(), 8u);
  for (std::size_t age = 0; age < 8; ++age) {
    // The expected length comes from the building count table, so this check follows the table
    // when a count changes.
    EXPECT_EQ(manager._playerStat._unlockBuildingRewardIndex[age],
              RewardList(static_cast<std::size_t>(Constants_Glyphora::_ageBuildingCount[age])));
  }
}

TEST_F(GameDataManagerTest, KeepsAStoredInnerListsLength) {
  LoadFrom(fixtures::RecordText("short_inner"));
  // Repair adds lists that are missing but does not pad one that is present. Code that walks an
  // inner list must therefore go by its size, not by the building count of the age.
  EXPECT_EQ(manager._playerStat._unlockBuildingRewardIndex[2], (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
}

TEST_F(GameDataManagerTest, RepairsFlagsAndAnUnknownAgeAndCopiesTheRecordLevels) {
  PlayerStatistics stored = GameDataManager::NewRecord();
  // Nine flags, one more than the eight ages: the list is not cut back, and every false in it
  // becomes true. The selected age 12 lies outside even this longer list and falls back to 0.
  stored._isAgeUnlock = {true, false, false, true, false, true, true, false, false};
  stored._unlockBuildingIndex = {8, 10, 3, 0, 0, 20, 1, 17};
  stored._selectedAgeIndex = 12;
  LoadFrom(TextOf(stored));
  EXPECT_EQ(manager._playerStat._isAgeUnlock, std::vector<bool>(9, true));
  EXPECT_EQ(manager._playerStat._selectedAgeIndex, 0);
  EXPECT_TRUE(platform::LogContains("unknown age 12"));
  // Loading also copies the stored levels into this second list, here 8, 10, 3 and so on, so it
  // starts out equal to the record.
  EXPECT_EQ(manager._currentUnlockBuildingCount, stored._unlockBuildingIndex);
}

// ---- Unreadable stored records -----------------------------------------------------------------

std::string PatchedFreshText(std::size_t offset, std::int32_t value) {
  // Overwrites one 32-bit field of a good record, lowest byte first: 9 becomes 09 00 00 00 and
  // 0x7FFFFFFF becomes FF FF FF 7F. The offsets passed in fit only the bytes of this fixture, so
  // they must be found again if it is ever regenerated.
  std::vector<std::uint8_t> bytes = fixtures::RecordBytes("exact_capacity");
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
  return Base64::Encode(bytes);
}

std::string TruncatedFreshText() {
  std::vector<std::uint8_t> bytes = fixtures::RecordBytes("fresh");
  // Cuts the bytes and not the text, so the result is still valid Base64 and the failure has to
  // come from the stream reader.
  bytes.resize(bytes.size() / 2);
  return Base64::Encode(bytes);
}

struct UnreadableCase {
  const char* name;
  // A function instead of a finished string, so a fixture file is read when its test runs and not
  // when the cases are listed. Lambdas without captures convert to this pointer type.
  std::string (*text)();
  const char* expectedReason;
};

class UnreadableRecord : public GameDataManagerTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableRecord, IsBackedUpAndReplacedByANewRecord) {
  const std::string text = GetParam().text();
  LoadFrom(text);
  EXPECT_EQ(manager._playerStat, GameDataManager::NewRecord());
  EXPECT_TRUE(platform::LogContains("the stored record \"StageClearState\" is "));
  EXPECT_TRUE(platform::LogContains(GetParam().expectedReason));
  // The copy is made during the load, before anything is saved, and holds the original text
  // unchanged.
  EXPECT_EQ(store.GetString(kFirstBackupKey, ""), text);
  EXPECT_EQ(store.GetString(kRecordKey, ""), text);  // untouched until the next save

  // With the backup in place a save may replace the unreadable text. The score 77 shows that the
  // new record arrived, and the backup must survive that save.
  manager._playerStat._bestScore = 77;
  manager.SaveData(false);
  EXPECT_EQ(Stored(store)._bestScore, 77);
  EXPECT_EQ(store.GetString(kFirstBackupKey, ""), text);
}

// Each case names a fragment of the logged reason, so a text refused for some other cause fails
// its test. Two patches touch neighbouring fields: 0x03E0 holds an object reference, set to a
// missing object or to one that leads back in a circle, and 0x03E4 holds the list size. The names
// become part of the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    GameDataManager, UnreadableRecord,
    ::testing::Values(UnreadableCase{"NotBase64", [] { return std::string("@@@@ not a record"); }, "not Base64"},
                      UnreadableCase{"NotAStream", [] { return Base64::Encode(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}); },
                                     "not a binary object stream"},
                      UnreadableCase{"Truncated", TruncatedFreshText, "stream ends early"},
                      UnreadableCase{"OtherClass", [] { return fixtures::RecordText("other_class"); }, "not a player record"},
                      UnreadableCase{"ArrayOf2To31Entries", [] { return PatchedFreshText(0x0647, 0x7FFFFFFF); }, "passes the end"},
                      UnreadableCase{"ListSizeBeyondItsArray", [] { return PatchedFreshText(0x03E4, 9); }, "claims 9 entries"},
                      UnreadableCase{"ReferenceToMissingObject", [] { return PatchedFreshText(0x03E0, 99); }, "missing object 99"},
                      UnreadableCase{"ReferenceCycle", [] { return PatchedFreshText(0x03E0, 3); }, "reference cycle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataManagerTest, KeepsOneBackupPerUnreadableText) {
  LoadFrom("first bad text");
  // A text that already has a backup must not get another. If it did, number 2 would hold the
  // first text again and the second text would move to number 3, which the last check rules out.
  manager.LoadData();  // the same text again, e.g. the next launch before any save
  LoadFrom("second bad text");
  EXPECT_EQ(store.GetString(kFirstBackupKey, ""), "first bad text");
  EXPECT_EQ(store.GetString("StageClearState_Backup_2", ""), "second bad text");
  EXPECT_FALSE(store.HasKey("StageClearState_Backup_3"));
}

TEST_F(GameDataManagerTest, DoesNotOverwriteAnUnreadableRecordBeforeItIsBackedUp) {
  store.SetString(kRecordKey, "bad text");
  // Only writes fail in this mode; the load still reads the bad text and then cannot copy it.
  store.SetFailing(true);
  manager.LoadData();
  EXPECT_TRUE(platform::LogContains("could not be copied to \"StageClearState_Backup_1\""));
  store.SetFailing(false);
  // Clears the way for the next part, which must begin without any backup.
  store.DeleteKey(kFirstBackupKey);

  // A store that takes some writes but not the backup's must not lose the text either.
  class BackupRefusingStore final : public platform::PreferenceStore {
   public:
    explicit BackupRefusingStore(platform::MemoryPreferenceStore& inner) : _inner(inner) {}
    int GetInt(std::string_view key, int value) const override { return _inner.GetInt(key, value); }
    bool SetInt(std::string_view key, int value) override { return _inner.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view value) const override { return _inner.GetString(key, value); }
    bool SetString(std::string_view key, std::string_view value) override {
      // Matches the prefix, so a backup under any number is refused. The false is returned before
      // the inner store is touched, while other keys are written as usual.
      return !key.starts_with("StageClearState_Backup") && _inner.SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
    bool DeleteKey(std::string_view key) override { return _inner.DeleteKey(key); }

   private:
    platform::MemoryPreferenceStore& _inner;
  };
  BackupRefusingStore refusing(store);
  GameDataManager refused(refusing);
  refused.LoadData();
  // The record key itself would accept this write. The manager has to hold back on its own because
  // the only copy of the old text is still under that key.
  refused.SaveData(false);
  EXPECT_EQ(store.GetString(kRecordKey, ""), "bad text");
  EXPECT_TRUE(platform::LogContains("the record was not saved"));

  // This manager still owes the backup from its failed load, so its save tries the copy again
  // first. It has held a new record since that load, which is what ends up stored.
  manager.SaveData(false);  // the store works again: backup first, then the record
  EXPECT_EQ(store.GetString(kFirstBackupKey, ""), "bad text");
  EXPECT_EQ(Stored(store), GameDataManager::NewRecord());
}

// ---- Saving -------------------------------------------------------------------------------------

TEST_F(GameDataManagerTest, AFailedSaveKeepsTheRecordAndTheNextSaveWritesIt) {
  manager.LoadData();
  // Stores a readable record with score 0 first, so there is an older state that the failed save
  // must leave alone.
  manager.SaveData(false);
  manager._playerStat._bestScore = 500;
  store.SetFailing(true);
  manager.SaveData(false);
  EXPECT_TRUE(platform::LogContains("saving the record failed"));
  // Memory and store now differ, 500 against 0. The change is kept in memory, so the next save
  // needs no further action to write it.
  EXPECT_EQ(manager._playerStat._bestScore, 500);
  EXPECT_EQ(Stored(store)._bestScore, 0);

  store.SetFailing(false);
  manager.SaveData(false);
  EXPECT_EQ(Stored(store), manager._playerStat);
}

TEST_F(GameDataManagerTest, OnlyACloudSaveHandsTheStoredTextToTheSink) {
  manager.LoadData();
  // Asking for a cloud save without a sink is allowed and still writes the local text.
  manager.SaveData(true);  // no sink registered: only the local text
  EXPECT_TRUE(store.HasKey(kRecordKey));

  // The manager gets a plain pointer; the sink stays a member of the fixture.
  manager.SetCloudSaveSink(&sink);
  manager._playerStat._bestScore = 1234;
  manager.SaveData(false);
  EXPECT_TRUE(sink.records.empty());
  manager.SaveData(true);
  ASSERT_EQ(sink.records.size(), 1u);
  // The sink receives exactly the text that was stored, so the local and the cloud copy cannot
  // drift apart within one save.
  EXPECT_EQ(sink.records[0], store.GetString(kRecordKey, ""));
  EXPECT_EQ(Stored(store)._bestScore, 1234);
}

TEST_F(GameDataManagerTest, OverwriteReplacesRepairsStoresAndSendsTheRecord) {
  manager.LoadData();
  manager.SetCloudSaveSink(&sink);
  // Takes the raw stream bytes, not Base64 text. It applies the same repairs as a load, then
  // stores and sends the result in one call, so no SaveData follows.
  manager.OverwriteData(fixtures::RecordBytes("six_ages"));
  EXPECT_EQ(manager._playerStat._isAgeUnlock.size(), 8u);
  EXPECT_EQ(manager._playerStat._unlockBuildingRewardIndex[7], RewardList(18));
  EXPECT_EQ(Stored(store), manager._playerStat);
  ASSERT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(sink.records[0], store.GetString(kRecordKey, ""));
}

TEST_F(GameDataManagerTest, AnUnreadableRestoredRecordChangesNothing) {
  manager.LoadData();
  manager._playerStat._bestScore = 900;
  manager.SaveData(false);
  const std::string storedText = store.GetString(kRecordKey, "");
  manager.SetCloudSaveSink(&sink);
  // Two kinds of refusal: a stream that holds another class, and no bytes at all. Both must be
  // found before the current record is replaced, so score, stored text and sink stay as they were.
  manager.OverwriteData(fixtures::RecordBytes("other_class"));
  manager.OverwriteData(std::vector<std::uint8_t>{});
  EXPECT_EQ(manager._playerStat._bestScore, 900);
  EXPECT_EQ(store.GetString(kRecordKey, ""), storedText);
  EXPECT_TRUE(sink.records.empty());
  EXPECT_TRUE(platform::LogContains("the restored record cannot be read"));
}

// ---- Stored flags ------------------------------------------------------------------------------

struct BoolFlag {
  const char* key;
  // Pointers to the setter and getter let one test body serve each flag in the table.
  void (GameDataManager::*set)(bool);
  bool (GameDataManager::*get)() const;
  bool defaultValue;
  bool readOfTwo;  // what the getter makes of a stored 2: "= 1" reads false, "≠ 0" reads true
};

class BoolFlagTest : public GameDataManagerTest, public ::testing::WithParamInterface<BoolFlag> {};

TEST_P(BoolFlagTest, StoresOneOrZeroAndReadsWithItsOwnTest) {
  const BoolFlag& flag = GetParam();
  // Each test gets a fresh store, so this first read finds no key and shows the default.
  EXPECT_EQ((manager.*flag.get)(), flag.defaultValue);
  (manager.*flag.set)(true);
  // The fallback -1 is a value the setters do not write, so a missing key cannot pass for a stored
  // 0.
  EXPECT_EQ(store.GetInt(flag.key, -1), 1);
  EXPECT_TRUE((manager.*flag.get)());
  (manager.*flag.set)(false);
  EXPECT_EQ(store.GetInt(flag.key, -1), 0);
  EXPECT_FALSE((manager.*flag.get)());
  // Written straight to the store, because the setter can only produce 0 or 1. A 2 is what
  // separates a getter that tests for 1 from one that tests for anything but 0.
  store.SetInt(flag.key, 2);
  EXPECT_EQ((manager.*flag.get)(), flag.readOfTwo);
}

// The default and the reading of 2 are independent: IsChecked defaults to false like
// IsLoadFromCloud, yet reads a 2 as false. Some keys differ from their method names, such as
// "ios_controller" for SetIsUpdated. Stored values are found by key, so renaming one would lose
// them.
INSTANTIATE_TEST_SUITE_P(
    GameDataManager, BoolFlagTest,
    ::testing::Values(BoolFlag{"IsFirstPlay", &GameDataManager::SetIsFirstPlay, &GameDataManager::GetIsFirstPlay, true, false},
                      BoolFlag{"IsLoadFromCloud", &GameDataManager::SetIsLoadFromCloud, &GameDataManager::GetIsLoadFromCloud, false, true},
                      BoolFlag{"ios_controller", &GameDataManager::SetIsUpdated, &GameDataManager::GetIsUpdated, false, true},
                      BoolFlag{"IsUpdateAge_China", &GameDataManager::SetIsUpdateAge, &GameDataManager::GetIsUpdateAge, true, false},
                      BoolFlag{"IsFirstSanta", &GameDataManager::SetIsFirstSanta, &GameDataManager::GetIsFirstSanta, true, false},
                      BoolFlag{"IsChecked", &GameDataManager::SetIsChecked, &GameDataManager::GetIsChecked, false, false}),
    [](const auto& info) { return std::string(info.param.key); });

struct IntFlag {
  const char* key;
  void (GameDataManager::*set)(int);
  int (GameDataManager::*get)() const;
  int defaultValue;
};

class IntFlagTest : public GameDataManagerTest, public ::testing::WithParamInterface<IntFlag> {};

TEST_P(IntFlagTest, StoresTheValueUnderItsKey) {
  const IntFlag& flag = GetParam();
  EXPECT_EQ((manager.*flag.get)(), flag.defaultValue);
  (manager.*flag.set)(7);
  // 7 differs from each default in the table, so a getter that ignored the store would be caught.
  EXPECT_EQ(store.GetInt(flag.key, -1), 7);
  EXPECT_EQ((manager.*flag.get)(), 7);
}

// The word New changes sides in the last two rows: SetBuildingReward writes "NewBuildingReward",
// while SetNewBuildingLevel writes "BuildingLevel". The table pins both pairings.
INSTANTIATE_TEST_SUITE_P(
    GameDataManager, IntFlagTest,
    ::testing::Values(IntFlag{"VersionCode", &GameDataManager::SetUpdateVersion, &GameDataManager::GetUpdateVersion, 4},
                      IntFlag{"Controller", &GameDataManager::SetController, &GameDataManager::GetController, 0},
                      IntFlag{"NewBuildingReward", &GameDataManager::SetBuildingReward, &GameDataManager::GetBuildingReward, 0},
                      IntFlag{"BuildingLevel", &GameDataManager::SetNewBuildingLevel, &GameDataManager::GetNewBuildingLevel, 0}),
    [](const auto& info) { return std::string(info.param.key); });

struct TextFlag {
  const char* key;
  void (GameDataManager::*set)(std::string_view);
  std::string (GameDataManager::*get)() const;
  const char* defaultValue;
};

class TextFlagTest : public GameDataManagerTest, public ::testing::WithParamInterface<TextFlag> {};

TEST_P(TextFlagTest, StoresTheTextUnderItsKey) {
  const TextFlag& flag = GetParam();
  EXPECT_EQ((manager.*flag.get)(), flag.defaultValue);
  (manager.*flag.set)("1,2,3|4");
  // The separators come back untouched; at this level the text is neither split nor escaped.
  EXPECT_EQ(store.GetString(flag.key, ""), "1,2,3|4");
  EXPECT_EQ((manager.*flag.get)(), "1,2,3|4");
}

// ReviewVersion starts as the text "0" and not as an empty text, so callers cannot use emptiness
// to detect that it was never set.
INSTANTIATE_TEST_SUITE_P(
    GameDataManager, TextFlagTest,
    ::testing::Values(TextFlag{"UndoData", &GameDataManager::SetUndoData, &GameDataManager::GetUndoData, ""},
                      TextFlag{"PrevScoreData", &GameDataManager::SetPrevScoreData, &GameDataManager::GetPrevScoreData, ""},
                      TextFlag{"ReviewVersion", &GameDataManager::SetReviewVersion, &GameDataManager::GetReviewVersion, "0"}),
    [](const auto& info) { return std::string(info.param.key); });

// Compares down to the second, the smallest unit that the stored date text keeps.
bool SameTime(const platform::DateTime& a, const platform::DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

TEST_F(GameDataManagerTest, ReviewDateIsStoredAsTextAndFallsBackWhenUnreadable) {
  const platform::DateTime defaultDate{2000, 12, 31, 12, 11, 11};
  EXPECT_TRUE(SameTime(manager.GetReviewDate(), defaultDate));

  // Single digits in month, day, hour, minute and second check the zero padding, as in 03/05 and
  // 09:07:03.
  const platform::DateTime shown{2024, 3, 5, 9, 7, 3};
  manager.SetReviewDate(shown);
  EXPECT_EQ(store.GetString("ReviewDate", ""), "2024/03/05 09:07:03");
  EXPECT_TRUE(SameTime(manager.GetReviewDate(), shown));

  // A text that does not parse gives the same date as a missing key, but is also logged.
  store.SetString("ReviewDate", "yesterday-ish");
  EXPECT_TRUE(SameTime(manager.GetReviewDate(), defaultDate));
  EXPECT_TRUE(platform::LogContains("\"ReviewDate\" \"yesterday-ish\" is not a date"));
}

// ---- Shared instance ---------------------------------------------------------------------------

TEST_F(GameDataManagerTest, SharedInstanceIsClearedWhenItsManagerGoes) {
  {
    platform::MemoryPreferenceStore otherStore;
    GameDataManager shared(otherStore);
    GameDataManager::SetSharedInstance(&shared);
    EXPECT_EQ(GameDataManager::GetSharedInstance(), &shared);
    GameDataManager::SetSharedInstance(&manager);
    // Registering again replaces the earlier pointer, so `shared` is the current instance when the
    // block ends. Its destructor must then clear the pointer, which would otherwise refer to a
    // dead object.
    GameDataManager::SetSharedInstance(&shared);
  }
  EXPECT_EQ(GameDataManager::GetSharedInstance(), nullptr);
}

// ---- The durable store ---------------------------------------------------------------------------

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the final name over the six X characters, so it needs a writable string. The
    // condition runs before the path is built, so the path gets the finished name.
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-data-XXXXXX").string();
    _path = mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  ~TempFolder() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

TEST_F(GameDataManagerTest, RecordAndFlagsSurviveReopeningTheSqliteStore) {
  const TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  PlayerStatistics saved;
  {
    // The block ends the first manager and then its store, so what the second pair reads has to
    // come from the files.
    auto sqlite = platform::SqlitePreferenceStore::Open(folder.Path());
    ASSERT_TRUE(sqlite->IsOpen());
    GameDataManager first(*sqlite);
    first.LoadData();
    first._playerStat._bestScore = 31337;
    first._playerStat._unlockBuildingIndex[3] = 9;
    // Entry 5 is 0 in a new list, whose ones end at index 2, so this change shows that inner lists
    // are stored and not just rebuilt.
    first._playerStat._unlockBuildingRewardIndex[3][5] = 1;
    first.SaveData(false);
    first.SetController(2);
    saved = first._playerStat;
  }
  auto reopened = platform::SqlitePreferenceStore::Open(folder.Path());
  GameDataManager second(*reopened);
  second.LoadData();
  EXPECT_EQ(second._playerStat, saved);
  // The level 9 also reaches the separate count list, which the second manager fills while
  // loading.
  EXPECT_EQ(second._currentUnlockBuildingCount[3], 9);
  EXPECT_EQ(second.GetController(), 2);
}

}  // namespace
}  // namespace glyphora
