// The store's write path against the real SQLite file: groups that commit whole wherever the
// process is killed, values served from memory and written through, WAL, a file locked by
// another program, and rows the store cannot read as ints or texts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "../support/ChildEnd.h"
#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace platform {
namespace {

// A second connection to the store file, as another program would open it.
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& file) {
    sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_busy_timeout(_db, 2000);
  }
  ~OtherProgram() { sqlite3_close_v2(_db); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool Exec(const std::string& sql) { return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first column of the first row, as text; none when there is no row.
  std::optional<std::string> Query(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<std::string> result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      result = text ? text : "NULL";
    }
    sqlite3_finalize(statement);
    return result;
  }
  void MakeTable() {
    Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
         "int_value INTEGER, text_value TEXT);");
  }

 private:
  sqlite3* _db = nullptr;
};

class SqliteStoreWritePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    ClearLog();
  }
  void TearDown() override { SetLogEcho(true); }
  std::filesystem::path StoreFile() const { return _folder / "prefs.sqlite"; }

  TempFolder _folder;
};

// The two undo texts are written in a group, then a value of its own. Killing the writer before
// each statement that changes the file in turn must always leave the pair matching.
TEST_F(SqliteStoreWritePathTest, AGroupIsStoredWholeWhereverTheWriterIsKilled) {
  {
    auto store = SqlitePreferenceStore::Open(_folder.Path());
    const PreferenceStore::Transaction group(*store);
    store->SetString("UndoData", "old");
    store->SetString("PrevScoreData", "old");
  }
  using glyphora::testing_support::ChildEnd;
  using glyphora::testing_support::StuckProcessReport;
  int kills = 0;
  for (int point = 1; point < 50; ++point) {
    ASSERT_EQ(StuckProcessReport::OtherThreads(), "") << "a thread at the fork could hold a lock the writer then waits for";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv(SqlitePreferenceStore::kFaultKillEnv, std::to_string(point).c_str(), 1);
      SetLogEcho(false);
      auto store = SqlitePreferenceStore::Open(_folder.Path());
      {
        PreferenceStore::Transaction group(*store);
        store->SetString("UndoData", "new" + std::to_string(point));
        {
          const PreferenceStore::Transaction inner(*store);  // joins the outer group
          store->SetString("PrevScoreData", "new" + std::to_string(point));
        }
        if (!group.Commit()) _exit(2);
      }
      _exit(store->SetInt("after", point) ? 0 : 3);
    }
    const ChildEnd end = ChildEnd::WaitFor(child, std::chrono::seconds(60));
    ASSERT_FALSE(end.timedOut) << "write point " << point << ": " << end.report;
    const int status = end.status;
    auto store = SqlitePreferenceStore::Open(_folder.Path());
    const std::string undo = store->GetString("UndoData", "");
    EXPECT_EQ(undo, store->GetString("PrevScoreData", "")) << "killed at write point " << point;
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(undo, "new" + std::to_string(point));
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ++kills;
  }
  // Two rows and a commit in the group, a row and a commit after it.
  EXPECT_EQ(kills, 5);
}

TEST_F(SqliteStoreWritePathTest, ReadsComeFromMemoryAndWritesGoThroughInWalMode) {
  auto store = SqlitePreferenceStore::Open(_folder.Path());
  ASSERT_TRUE(store->SetInt("k", 1));
  OtherProgram other(StoreFile());
  EXPECT_EQ(other.Query("PRAGMA journal_mode;"), "wal");
  EXPECT_EQ(other.Query("SELECT int_value FROM prefs WHERE key = 'k';"), "1");

  // A change behind the store's back is not seen: the store read the file once.
  ASSERT_TRUE(other.Exec("UPDATE prefs SET int_value = 9 WHERE key = 'k';"));
  EXPECT_EQ(store->GetInt("k", 0), 1);

  ASSERT_TRUE(store->SetString("t", "text"));
  EXPECT_EQ(other.Query("SELECT text_value FROM prefs WHERE key = 't';"), "text");
  // A reader in the middle of a transaction does not hold the writer up.
  ASSERT_TRUE(other.Exec("BEGIN; SELECT * FROM prefs;"));
  EXPECT_TRUE(store->SetInt("k", 2));
  ASSERT_TRUE(other.Exec("COMMIT;"));
  EXPECT_EQ(other.Query("SELECT int_value FROM prefs WHERE key = 'k';"), "2");
}

TEST_F(SqliteStoreWritePathTest, AStoreLockedByAnotherWriterIsReadAndWrittenOnceTheLockGoes) {
  {
    auto store = SqlitePreferenceStore::Open(_folder.Path());
    ASSERT_TRUE(store->SetInt("best", 15767));
  }
  OtherProgram other(StoreFile());
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 0, 1, NULL);"));

  auto store = SqlitePreferenceStore::Open(_folder.Path());
  EXPECT_EQ(store->GetInt("best", 0), 15767);
  // Found when the store opens, before anything is saved.
  EXPECT_FALSE(store->CanSave());
  EXPECT_TRUE(LogContains("cannot be written now"));
  EXPECT_FALSE(store->SetInt("best", 16000));
  EXPECT_EQ(store->GetInt("best", 0), 16000);

  ASSERT_TRUE(other.Exec("COMMIT;"));
  // The background retry writes the kept value without any further call.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!store->CanSave() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(store->CanSave());
  EXPECT_EQ(other.Query("SELECT int_value FROM prefs WHERE key = 'best';"), "16000");
}

TEST_F(SqliteStoreWritePathTest, AStoreThatCannotBeReadAtStartIsNeverWrittenThatRun) {
  {
    OtherProgram setup(StoreFile());
    setup.Exec("PRAGMA journal_mode=DELETE;");
    setup.MakeTable();
    setup.Exec("INSERT INTO prefs VALUES ('best', 0, 15767, NULL);");
  }
  OtherProgram other(StoreFile());
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE;"));
  auto store = SqlitePreferenceStore::Open(_folder.Path());
  EXPECT_FALSE(store->IsOpen());
  EXPECT_FALSE(store->CanSave());
  EXPECT_EQ(store->GetInt("best", 0), 0);
  EXPECT_FALSE(store->SetInt("best", 10));
  ASSERT_TRUE(other.Exec("COMMIT;"));
  EXPECT_FALSE(store->RetryPendingWrites());
  store.reset();
  EXPECT_EQ(other.Query("SELECT int_value FROM prefs WHERE key = 'best';"), "15767");
}

struct LockAtExit {
  const char* name;
  std::optional<std::chrono::milliseconds> releaseAfter;  // none: held past the limit
  std::chrono::milliseconds limit;
};

class LockAtExitTest : public SqliteStoreWritePathTest, public ::testing::WithParamInterface<LockAtExit> {};

// The game ends while another program holds the store locked: the pending values, a group among
// them, are written whole once the lock goes within the limit; otherwise the store says it gave
// up and the file keeps its old values, the group unbroken.
TEST_P(LockAtExitTest, PendingWritesAreFinishedOrReportedLost) {
  {
    auto store = SqlitePreferenceStore::Open(_folder.Path());
    const PreferenceStore::Transaction group(*store);
    store->SetString("UndoData", "old");
    store->SetString("PrevScoreData", "old");
  }
  OtherProgram other(StoreFile());
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE;"));
  auto store = SqlitePreferenceStore::Open(_folder.Path());
  {
    PreferenceStore::Transaction group(*store);
    store->SetString("UndoData", "new");
    store->SetString("PrevScoreData", "new");
    EXPECT_FALSE(group.Commit());
  }
  EXPECT_FALSE(store->SetInt("BestScoreAge0", 15767));
  std::jthread release;
  if (GetParam().releaseAfter) {
    release = std::jthread([&other, wait = *GetParam().releaseAfter] {
      std::this_thread::sleep_for(wait);
      other.Exec("COMMIT;");
    });
  }
  const bool finished = store->FinishPendingWrites(GetParam().limit);
  if (release.joinable()) release.join();
  EXPECT_EQ(finished, GetParam().releaseAfter.has_value());
  EXPECT_EQ(LogContains("gave up after"), !finished);
  EXPECT_EQ(LogContains("the progress of this session is lost"), !finished);
  store.reset();
  if (!finished) other.Exec("ROLLBACK;");
  const std::string expected = finished ? "new" : "old";
  EXPECT_EQ(other.Query("SELECT text_value FROM prefs WHERE key = 'UndoData';"), expected);
  EXPECT_EQ(other.Query("SELECT text_value FROM prefs WHERE key = 'PrevScoreData';"), expected);
  EXPECT_EQ(other.Query("SELECT int_value FROM prefs WHERE key = 'BestScoreAge0';").has_value(), finished);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockAtExitTest,
    ::testing::Values(LockAtExit{"ReleasedWithinTheLimit", std::chrono::milliseconds(1000), std::chrono::milliseconds(5000)},
                      LockAtExit{"HeldPastTheLimit", std::nullopt, std::chrono::milliseconds(1500)}),
    [](const auto& info) { return std::string(info.param.name); });

struct OddRow {
  const char* name;
  const char* values;  // (type, int_value, text_value)
  PreferenceStore::ValueType type;
};

class OddRowTest : public SqliteStoreWritePathTest, public ::testing::WithParamInterface<OddRow> {};

// Rows a store of another build (or a damaged one) left: each is reported by its type, reads as
// the default, and is copied byte for byte.
TEST_P(OddRowTest, IsKeptAsItIsAndCopiedExactly) {
  {
    OtherProgram setup(StoreFile());
    setup.MakeTable();
    ASSERT_TRUE(setup.Exec(std::string("INSERT INTO prefs VALUES ('row', ") + GetParam().values + ");"));
  }
  auto store = SqlitePreferenceStore::Open(_folder.Path());
  EXPECT_EQ(store->TypeOf("row"), GetParam().type);
  EXPECT_TRUE(store->CopyKey("row", "copy"));
  EXPECT_EQ(store->TypeOf("copy"), GetParam().type);
  store.reset();
  OtherProgram other(StoreFile());
  const std::string columns = "SELECT type || '|' || quote(int_value) || '|' || quote(text_value) FROM prefs WHERE key = ";
  EXPECT_EQ(other.Query(columns + "'copy';"), other.Query(columns + "'row';"));
}

INSTANTIATE_TEST_SUITE_P(Rows, OddRowTest,
                         ::testing::Values(OddRow{"Int", "0, 42, NULL", PreferenceStore::ValueType::Int},
                                           OddRow{"Text", "1, NULL, 'abc'", PreferenceStore::ValueType::Text},
                                           OddRow{"UnknownTypeCode", "7, 3, 'x'", PreferenceStore::ValueType::Unknown},
                                           OddRow{"IntRowHoldingText", "0, 'abc', NULL", PreferenceStore::ValueType::Unknown},
                                           OddRow{"TextRowWithoutText", "1, 5, NULL", PreferenceStore::ValueType::Unknown},
                                           OddRow{"IntOutOfRange", "0, 9999999999, NULL", PreferenceStore::ValueType::Unknown}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
