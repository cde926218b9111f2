// The store as a player meets it, through the real program: a game killed at every write point,
// a second instance on the same data folder, a store locked by another program, a record of
// the wrong type and an out-of-range record.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "data/Base64.h"
#include "data/GameDataManager.h"
#include "data/NrbfWriter.h"
#include "platform/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace glyphora {
namespace {

using namespace testing_support;

// A full 4 x 4 Stone-age board without a move (levels 2 and 3 alternate), stored twice, so the
// continue offer opens; its newest score is 500.
const std::string kStuckBoard = "2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-2";
const std::string kStuckHistory = kStuckBoard + "/" + kStuckBoard;
constexpr int kStuckScore = 500;

// Take the daily bonus, continue the stuck game, find no move, end it (the result screen stores
// the cleared history and the record with the new best), start again once the result screen's
// restart button has flown in, move and quit.
const char* kEndGameScript = R"(wait 1
tap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton
wait 0.5
tap PopupCanvas/PopupUI/BackgroundImage/YesButton
wait 0.5
key Left
wait 1.5
tap NoMoreMoveCanvas/NoMoreMoveUI/Popup/Button_Exit
wait 4
tap HudCanvas/PlaySceneUI/MainUIAnchor/ResultUIAnchor/RestartButton
wait 1
key Left
wait 0.5
key Up
wait 0.5
quit
)";

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

std::size_t Pieces(const std::string& text, char separator) {
  if (text.empty()) return 0;
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end > start) ++count;
    if (end == std::string::npos) return count;
    start = end + 1;
  }
}

struct StoredGame {
  std::string undo;
  std::string scores;
  std::optional<PlayerStatistics> record;
};

StoredGame ReadStore(const std::filesystem::path& dataDir) {
  auto store = platform::SqlitePreferenceStore::Open(dataDir);
  StoredGame game{store->GetString("UndoData", ""), store->GetString("PrevScoreData", ""), std::nullopt};
  const std::string text = store->GetString("StageClearState", "");
  if (!text.empty()) {
    const auto bytes = Base64::Decode(text);
    if (bytes.IsOk()) {
      auto record = GameDataManager::ByteArrayToObject(bytes.Value());
      if (record.IsOk()) game.record = record.Value();
    }
  }
  return game;
}

class StoreProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetLogEcho(false); }
  void TearDown() override { platform::SetLogEcho(true); }

  std::filesystem::path DataDir() const { return folder / "data"; }

  void PlantStuckGame() {
    std::error_code ignored;
    std::filesystem::remove_all(DataDir(), ignored);
    auto store = platform::SqlitePreferenceStore::Open(DataDir());
    store->SetString("UndoData", kStuckHistory);
    store->SetString("PrevScoreData", "400-" + std::to_string(kStuckScore));
    store->SetInt("IsFirstPlay", 0);
  }

  void PlantRecord(const PlayerStatistics& record) {
    auto store = platform::SqlitePreferenceStore::Open(DataDir());
    store->SetString("StageClearState", Base64::Encode(NrbfWriter::WritePlayerStatistics(record)));
    store->SetInt("IsFirstPlay", 0);
  }

  ProcessOutcome RunGame(const std::string& script, std::map<std::string, std::string> env = {}) {
    WriteText(folder / "run.script", script);
    std::map<std::string, std::string> all = QuietEnvironment();
    all.insert(env.begin(), env.end());
    ChildProcess game(GameCommand(DataDir(), folder / "run.script", kNoServer), all, folder.Path(), "game");
    return game.Wait(std::chrono::seconds(120));
  }

  ScratchFolder folder;
};

// Killing the game before each statement that changes the store, in turn, until a run writes
// everything and ends by itself: after every kill the undo texts are a matching pair, and a
// history cleared by the game's end is never stored without the record of that game.
TEST_F(StoreProgramTest, AKillAtAnyWritePointLeavesAMatchingHistoryAndKeepsTheFinishedGame) {
  PlantStuckGame();
  const ProcessOutcome whole = RunGame(kEndGameScript);
  ASSERT_TRUE(whole.exited && whole.exitCode == 0) << whole.err.substr(0, 2000);
  const StoredGame finished = ReadStore(DataDir());
  ASSERT_TRUE(finished.record.has_value());
  ASSERT_EQ(finished.record->_bestScore, kStuckScore) << "the script did not finish the stuck game";

  int kills = 0;
  for (int point = 1; point < 400; ++point) {
    PlantStuckGame();
    const ProcessOutcome run = RunGame(kEndGameScript, {{platform::SqlitePreferenceStore::kFaultKillEnv, std::to_string(point)}});
    const StoredGame stored = ReadStore(DataDir());
    EXPECT_EQ(Pieces(stored.undo, '/'), Pieces(stored.scores, '-'))
        << "killed at write point " << point << ": \"" << stored.undo.substr(0, 80) << "\" / \"" << stored.scores << "\"";
    if (stored.undo.empty()) {
      ASSERT_TRUE(stored.record.has_value()) << "write point " << point << ": the finished game's record is lost";
      EXPECT_EQ(stored.record->_bestScore, kStuckScore) << "write point " << point;
    }
    if (run.exited) {
      EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
      break;
    }
    ASSERT_TRUE(run.KilledBy(SIGKILL)) << "write point " << point << ": signal " << run.signal;
    ASSERT_NE(run.err.find("fault hook: killed at write point " + std::to_string(point)), std::string::npos);
    ++kills;
  }
  std::cout << "fault injection: the game was killed at " << kills << " write points in turn\n";
  EXPECT_GT(kills, 5);
}

TEST_F(StoreProgramTest, ASecondInstanceOnTheSameDataFolderSaysSoAndWritesNothing) {
  PlantStuckGame();
  // The first instance reads its script from a pipe and so stays open until it is told to quit.
  const std::filesystem::path pipe = folder / "first.script";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ChildProcess first(GameCommand(DataDir(), pipe, kNoServer), QuietEnvironment(), folder.Path(), "first");
  std::ofstream commands(pipe);
  commands << "prefs UndoData\n" << std::flush;
  ASSERT_FALSE(first.FirstLine(std::chrono::seconds(60)).empty()) << "the first instance did not start";

  const auto before = std::filesystem::last_write_time(DataDir() / "prefs.sqlite");
  const std::string storeBefore = ReadWholeFile(DataDir() / "prefs.sqlite");
  WriteText(folder / "second.script", "key Left\nwait 1\nquit\n");
  ChildProcess second(GameCommand(DataDir(), folder / "second.script", kNoServer), QuietEnvironment(), folder.Path(), "second");
  const ProcessOutcome refused = second.Wait(std::chrono::seconds(60));
  EXPECT_TRUE(refused.exited && refused.exitCode != 0);
  EXPECT_NE(refused.err.find("Glyphora is already running with the data folder"), std::string::npos) << refused.err;
  EXPECT_EQ(std::filesystem::last_write_time(DataDir() / "prefs.sqlite"), before);
  EXPECT_EQ(ReadWholeFile(DataDir() / "prefs.sqlite"), storeBefore);

  commands << "quit\n" << std::flush;
  commands.close();
  const ProcessOutcome ended = first.Wait(std::chrono::seconds(60));
  EXPECT_TRUE(ended.exited && ended.exitCode == 0) << ended.err.substr(0, 2000);
}

TEST_F(StoreProgramTest, AStoreLockedByAnotherProgramIsReadAndThePlayerIsToldProgressIsNotSaved) {
  PlayerStatistics record = GameDataManager::NewRecord();
  record._bestScore = 15767;
  PlantRecord(record);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((DataDir() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET int_value = int_value WHERE key = 'IsFirstPlay';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const ProcessOutcome run = RunGame(
      "wait 1\n"
      "dump SaveNoticeCanvas/SaveNotice\n"
      "dump SaveNoticeCanvas/SaveNotice/NoticeText\n"
      "dump HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/ScoreUIAnchor/BestScoreText\n"
      "key Left\nwait 0.5\nquit\n");
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The move could not be stored before the end: the run does not report success.
  ASSERT_TRUE(run.exited && run.exitCode == 75) << run.exitCode << "\n" << run.err.substr(0, 2000);
  EXPECT_NE(run.err.find("the progress of this session is lost"), std::string::npos) << run.err.substr(0, 4000);
  EXPECT_NE(run.out.find("\"name\":\"SaveNotice\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"active\":true,\"activeInHierarchy\":true,\"children\":[\"Background\",\"NoticeText\"]"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"text\":\"Progress cannot be saved right now\""), std::string::npos);
  EXPECT_NE(run.out.find("\"text\":\"15,767\""), std::string::npos) << "the stored best score is not shown";
  const StoredGame stored = ReadStore(DataDir());
  ASSERT_TRUE(stored.record.has_value());
  EXPECT_EQ(stored.record->_bestScore, 15767);
}

// The lock goes while the game runs: the background retry writes what was kept and the strip
// goes away, without the player doing anything.
TEST_F(StoreProgramTest, TheStripGoesOnceTheLockGoesAndTheKeptValuesAreWritten) {
  PlayerStatistics record = GameDataManager::NewRecord();
  record._bestScore = 15767;
  PlantRecord(record);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((DataDir() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET int_value = int_value WHERE key = 'IsFirstPlay';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::filesystem::path pipe = folder / "live.script";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ChildProcess game(GameCommand(DataDir(), pipe, kNoServer), QuietEnvironment(), folder.Path(), "live");
  std::ofstream commands(pipe);
  // Taking the daily bonus changes the record; it can only be kept in memory for now.
  commands << "wait 1\ntap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton\nwait 0.5\n"
              "dump SaveNoticeCanvas/SaveNotice\n"
           << std::flush;
  const std::string locked = game.Line(0, std::chrono::seconds(60));
  EXPECT_NE(locked.find("\"active\":true"), std::string::npos) << locked;

  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  std::this_thread::sleep_for(platform::SqlitePreferenceStore::kRetryInterval * 3);
  commands << "frames 2\ndump SaveNoticeCanvas/SaveNotice\nquit\n" << std::flush;
  commands.close();
  const std::string freed = game.Line(1, std::chrono::seconds(60));
  EXPECT_NE(freed.find("\"active\":false"), std::string::npos) << freed;
  const ProcessOutcome ended = game.Wait(std::chrono::seconds(60));
  ASSERT_TRUE(ended.exited && ended.exitCode == 0) << ended.err.substr(0, 2000);
  EXPECT_NE(ended.err.find("can be written again"), std::string::npos);
  auto store = platform::SqlitePreferenceStore::Open(DataDir());
  EXPECT_TRUE(store->HasKey("DailyBonusTime")) << "the daily bonus taken during the lock was not written";
}

// The game ends while another program still holds the store locked and frees it a second
// later: the end waits for the lock, and the finished game's record and the new game's history
// are stored.
TEST_F(StoreProgramTest, AStoreFreedSoonAfterTheEndTakesTheSessionKeptInMemory) {
  PlantStuckGame();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((DataDir() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  WriteText(folder / "run.script", kEndGameScript);
  ChildProcess game(GameCommand(DataDir(), folder / "run.script", kNoServer), QuietEnvironment(), folder.Path(), "game");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (ReadWholeFile(folder / "game.err").find("the game ends: storing the unfinished game") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  const ProcessOutcome run = game.Wait(std::chrono::seconds(60));
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.err.substr(0, 4000);
  EXPECT_NE(run.err.find("values not yet written"), std::string::npos) << "the game did not end under the lock";
  const StoredGame stored = ReadStore(DataDir());
  ASSERT_TRUE(stored.record.has_value());
  EXPECT_EQ(stored.record->_bestScore, kStuckScore) << "the finished game's best score is lost";
  EXPECT_NE(stored.undo, kStuckHistory) << "the store still holds the game finished during the lock";
  EXPECT_FALSE(stored.undo.empty()) << "the new game's history is lost";
  EXPECT_EQ(Pieces(stored.undo, '/'), Pieces(stored.scores, '-'));
}

// A history far past the 25 states the game keeps (9.6 MB of text): the newest 25 are read, the
// log says so in a line of its own and never carries the text itself.
TEST_F(StoreProgramTest, AnOverlongStoredHistoryIsCappedAndLoggedAsASummary) {
  PlantStuckGame();
  constexpr int kStates = 300000;
  std::string undo;
  std::string scores;
  undo.reserve(static_cast<std::size_t>(kStates) * (kStuckBoard.size() + 1));
  for (int i = 0; i < kStates; ++i) {
    undo += (i == 0 ? "" : "/") + kStuckBoard;
    scores += (i == 0 ? "" : "-") + std::to_string(i);
  }
  {
    auto store = platform::SqlitePreferenceStore::Open(DataDir());
    store->SetString("UndoData", undo);
    store->SetString("PrevScoreData", scores);
  }
  const ProcessOutcome run = RunGame(
      "wait 1\n"
      "tap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton\n"
      "wait 0.5\n"
      "tap PopupCanvas/PopupUI/BackgroundImage/YesButton\n"
      "wait 0.5\n"
      "dump HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/ScoreUIAnchor/ScoreText\n"
      "quit\n");
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_NE(run.err.find("holds 300000 states; the newest 25 are kept"), std::string::npos) << run.err.substr(0, 3000);
  std::size_t longest = 0;
  for (std::size_t start = 0; start < run.err.size();) {
    const std::size_t end = std::min(run.err.find('\n', start), run.err.size());
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  EXPECT_LT(longest, 4000u);
  EXPECT_NE(run.out.find("\"text\":\"299,999\""), std::string::npos) << run.out.substr(0, 2000);
  // What the game stores again is the capped history.
  const StoredGame stored = ReadStore(DataDir());
  EXPECT_LE(Pieces(stored.undo, '/'), 25u);
  EXPECT_EQ(Pieces(stored.undo, '/'), Pieces(stored.scores, '-'));
}

struct StoredRecordCase {
  const char* name;
  const char* sql;  // applied to the store before the run
  const char* logged;
  const char* backupType;  // the backup key's type afterwards
};

class StoredRecordTest : public StoreProgramTest, public ::testing::WithParamInterface<StoredRecordCase> {};

// A record the game cannot use as it is: the run goes on (no sanitizer report), says what it
// did, and keeps what was stored.
TEST_P(StoredRecordTest, IsRepairedOrKeptAsideThroughTheRealProgram) {
  PlayerStatistics record = GameDataManager::NewRecord();
  record._unlockBuildingIndex[0] = INT_MAX;
  record._rewindItemCount = -5;
  PlantRecord(record);
  {
    sqlite3* db = nullptr;
    sqlite3_open((DataDir() / "prefs.sqlite").c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const ProcessOutcome run = RunGame(
      "wait 1\n"
      "dump HudCanvas/PlaySceneUI/MainUIAnchor/ItemButtonAnchor/ItemButton0/ItemCountBackgroundImage/CountText\n"
      "tap HudCanvas/PlaySceneUI/MainUIAnchor/ItemButtonAnchor/ItemButton0\n"
      "key Left\nwait 0.5\nquit\n");
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err.substr(0, 3000);
  EXPECT_NE(run.err.find(GetParam().logged), std::string::npos) << run.err.substr(0, 3000);
  EXPECT_EQ(run.out.find("\"text\":\"-5\""), std::string::npos);
  auto store = platform::SqlitePreferenceStore::Open(DataDir());
  if (std::string(GetParam().backupType) == "int") {
    EXPECT_EQ(store->TypeOf("StageClearState_Backup_1"), platform::PreferenceStore::ValueType::Int);
    EXPECT_EQ(store->GetInt("StageClearState_Backup_1", 0), 15767);
  } else {
    EXPECT_FALSE(store->HasKey("StageClearState_Backup_1"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, StoredRecordTest,
    ::testing::Values(StoredRecordCase{"OutOfRangeValues", "SELECT 1;", "_unlockBuildingIndex[0] 2147483647", "none"},
                      StoredRecordCase{"RecordStoredAsAnInt",
                                       "UPDATE prefs SET type = 0, int_value = 15767, text_value = NULL WHERE key = 'StageClearState';",
                                       "is not a text (an int)", "int"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyphora
