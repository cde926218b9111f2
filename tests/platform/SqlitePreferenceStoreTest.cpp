/*
 * Runs the preference store against real SQLite files in a temporary folder and checks what a
 * reopened store reads back. Most tests write, close the store by ending its scope or resetting
 * the pointer, and open it again, so that the values must come from the file. Two parameterized
 * suites are driven by function pointers: one overwrites the store file before it is opened, the
 * other blocks writes while the store is open and then lifts the block. Another test forks a
 * writer process and kills it. The log is shared by the whole process, so it is cleared before a
 * test looks for a message in it.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/StuckProcessReport.h"
#include "TempFolder.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Binary mode keeps every byte as stored, which the byte-for-byte comparisons need. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before a
// store opens it.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // rfind with position 0 can match only at the start of the name, which makes this a prefix
    // test.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    ClearLog();
  }
  void TearDown() override { SetLogEcho(true); }

  std::filesystem::path StoreFile() const { return _folder / "prefs.sqlite"; }

  TempFolder _folder;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
  // The explicit length keeps all three bytes; built from the literal alone, the string would end
  // at the NUL and hold just "a".
  const std::string withNul("a\0b", 3);
  const std::string longText(100000, 'x');
  {
    auto store = SqlitePreferenceStore::Open(_folder.Path());
    ASSERT_TRUE(store->IsOpen());
    EXPECT_TRUE(store->SetInt("zero", 0));
    EXPECT_TRUE(store->SetInt("max", INT_MAX));
    EXPECT_TRUE(store->SetInt("min", INT_MIN));
    EXPECT_TRUE(store->SetInt("changed", 1));
    EXPECT_TRUE(store->SetInt("changed", 2));
    EXPECT_TRUE(store->SetString("empty", ""));
    EXPECT_TRUE(store->SetString("utf8", "안녕 สวัสดี ế"));
    EXPECT_TRUE(store->SetString("nul", withNul));
    EXPECT_TRUE(store->SetString("long", longText));
    // The same key is written as text and then as an int, so the later write has to replace the
    // type as well as the value.
    EXPECT_TRUE(store->SetString("retyped", "text"));
    EXPECT_TRUE(store->SetInt("retyped", 7));
    EXPECT_TRUE(store->SetInt("deleted", 5));
    EXPECT_TRUE(store->DeleteKey("deleted"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store->DeleteKey("never there"));
  }
  auto store = SqlitePreferenceStore::Open(_folder.Path());
  EXPECT_EQ(store->GetInt("zero", -1), 0);
  EXPECT_EQ(store->GetInt("max", 0), INT_MAX);
  EXPECT_EQ(store->GetInt("min", 0), INT_MIN);
  EXPECT_EQ(store->GetInt("changed", 0), 2);
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("utf8", ""), "안녕 สวัสดี ế");
  EXPECT_EQ(store->GetString("nul", ""), withNul);
  EXPECT_EQ(store->GetString("long", ""), longText);
  EXPECT_EQ(store->GetInt("retyped", 0), 7);
  EXPECT_FALSE(store->HasKey("deleted"));
  // Reads the caller's default 42 and not the stored 5, so the deletion itself reached the file.
  EXPECT_EQ(store->GetInt("deleted", 42), 42);
}

TEST_F(SqlitePreferenceStoreTest, MissingKeysAndTypeMismatchesGiveTheDefault) {
  auto store = SqlitePreferenceStore::Open(_folder.Path());
  ASSERT_TRUE(store->SetInt("number", 3));
  ASSERT_TRUE(store->SetString("word", "4"));
  EXPECT_EQ(store->GetInt("missing", -9), -9);
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store->HasKey("missing"));
  // Types are not converted: the int 3 does not read as text, nor the text "4" as an int, although
  // HasKey finds both.
  EXPECT_EQ(store->GetString("number", "fallback"), "fallback");
  EXPECT_EQ(store->GetInt("word", -9), -9);
  EXPECT_TRUE(store->HasKey("number"));
  EXPECT_TRUE(store->HasKey("word"));
}

TEST_F(SqlitePreferenceStoreTest, CreatesTheDataFolder) {
  // Neither "a" nor "a/b" exists yet, so opening has to create both levels.
  const std::filesystem::path nested = _folder / "a" / "b";
  auto store = SqlitePreferenceStore::Open(nested);
  ASSERT_TRUE(store->IsOpen());
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_TRUE(std::filesystem::is_regular_file(nested / "prefs.sqlite"));
}

// Damaged store files of several kinds, each written over a store file before opening.
struct DamageCase {
  const char* name;
  // Writes the damaged file and returns its exact bytes, which the test later compares with the
  // file that was moved aside.
  std::string (*damage)(const std::filesystem::path& file);
  bool withJournal;
};

std::string NotADatabase(const std::filesystem::path& file) {
  std::string garbage = "this is not a database\n";
  // Fills the file with a repeating byte pattern: i = 1 gives 37, and i = 7 gives 259 % 251 = 8.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>(i * 37 % 251);
  WriteAll(file, garbage);
  return garbage;
}

std::string BadHeader(const std::filesystem::path& file) {
  // SQLite's 16-byte signature is 15 characters and a NUL. The NUL is added separately because a
  // string built from a literal stops at the first one.
  std::string bytes = std::string("SQLite format 3") + '\0';
  bytes += std::string(84, '\xee');  // impossible page size and counters
  // The signature and the filler make 16 + 84 = 100 bytes, the length of the SQLite header, so
  // 3996 zeros bring the file to 4096.
  bytes += std::string(4096 - bytes.size(), '\0');
  WriteAll(file, bytes);
  return bytes;
}

std::string DamagedPage(const std::filesystem::path& file) {
  {
    // The inner scope closes the store before the file is read, so that the rows are in the main
    // file. The 300 values of 50 characters take up several pages.
    auto store = SqlitePreferenceStore::Open(file.parent_path());
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
  }
  std::string bytes = ReadAll(file);
  // The header holds the page size at offsets 16 and 17, high byte first: 0x10 0x00 gives 4096.
  // The casts stop a byte above 0x7f from being sign-extended. Page 1 stays intact, so the header
  // still looks valid and the damage lies in the table itself.
  const std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  // Page 2 is the root of the table: scramble it.
  for (std::size_t i = pageSize; i < 2 * pageSize && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
  WriteAll(file, bytes);
  return bytes;
}

class DamagedStoreTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreStarts) {
  const std::string original = GetParam().damage(StoreFile());
  const std::string journal = "stale journal";
  if (GetParam().withJournal) WriteAll(_folder / "prefs.sqlite-journal", journal);
  // Cleared after the damage is done, because DamagedPage opens a store of its own that may log.
  ClearLog();

  auto store = SqlitePreferenceStore::Open(_folder.Path());

  const auto aside = FilesStartingWith(_folder.Path(), "prefs.sqlite.corrupt-");
  // A journal moved aside shares the name prefix, so it is filtered out here to leave just the
  // store files to count.
  const auto asideStores = [&] {
    std::vector<std::filesystem::path> stores;
    for (const auto& file : aside) {
      if (file.string().find("-journal") == std::string::npos) stores.push_back(file);
    }
    return stores;
  }();
  ASSERT_EQ(asideStores.size(), 1u);
  EXPECT_EQ(ReadAll(asideStores[0]), original);
  EXPECT_TRUE(LogContains(asideStores[0].string()));
  // A leftover journal went aside with its store (SQLite may already have emptied an invalid one).
  if (GetParam().withJournal) {
    EXPECT_FALSE(std::filesystem::exists(_folder / "prefs.sqlite-journal"));
  }

  ASSERT_TRUE(store->IsOpen());
  // DamagedPage had stored a value under "key1", so the default shows that the new store starts
  // empty.
  EXPECT_EQ(store->GetString("key1", "default"), "default");
  EXPECT_TRUE(store->SetInt("fresh", 1));
  // Closes the first store before the next line opens another; assigning directly would open the
  // second while the first was still alive.
  store.reset();
  store = SqlitePreferenceStore::Open(_folder.Path());
  EXPECT_EQ(store->GetInt("fresh", 0), 1);
  // The same count as before means that reopening the fresh store moved nothing aside.
  EXPECT_EQ(FilesStartingWith(_folder.Path(), "prefs.sqlite.corrupt-").size(), aside.size());
  EXPECT_FALSE(std::filesystem::exists(_folder / "prefs.sqlite-journal"));
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest,
                         ::testing::Values(DamageCase{"NotADatabase", NotADatabase, false},
                                           DamageCase{"NotADatabaseWithJournal", NotADatabase, true},
                                           DamageCase{"BadHeader", BadHeader, false},
                                           DamageCase{"DamagedPage", DamagedPage, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A writer killed at an arbitrary moment loses nothing it was told was committed.
TEST_F(SqlitePreferenceStoreTest, KilledWriterKeepsEveryCommittedValue) {
  using glyphora::testing_support::StuckProcessReport;
  // The writer sends each number through this pipe once its commits have returned, so the test
  // knows what must be in the file.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(StuckProcessReport::OtherThreads(), "") << "a thread at the fork could hold a lock the writer then waits for";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    auto store = SqlitePreferenceStore::Open(_folder.Path());
    for (int i = 0; i < 1000000; ++i) {
      // The number is sent only after both writes returned true, so a reported i means that "k" +
      // i and "last" are both committed. _exit skips destructors and exit handlers, which keeps
      // the child from tearing down its copy of the fixture.
      if (!store->SetInt("k" + std::to_string(i), i) || !store->SetInt("last", i)) _exit(2);
      // A pipe write this small is atomic, so the reader does not see half a number.
      if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(0);
  }
  // Without this the parent would hold a write end itself, and the draining loop after the kill
  // would wait forever for the end of the pipe.
  close(pipeEnds[1]);
  int reported = -1;
  int value = 0;
  // A writer that stops reporting fails the test (saying what it was doing) rather than hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (reported < 150 && std::chrono::steady_clock::now() < deadline) {
    pollfd readable{pipeEnds[0], POLLIN, 0};
    // Waits at most 100 ms, so the deadline is checked again even when nothing arrives. If the
    // writer has exited, poll returns at once and the read below gets 0 bytes, which ends the
    // loop.
    if (poll(&readable, 1, 100) <= 0) continue;
    if (read(pipeEnds[0], &value, sizeof value) != sizeof value) break;
    reported = value;
  }
  // Taken before the kill, while the writer's threads can still be inspected.
  const std::string stuck = reported < 150 ? StuckProcessReport::Threads(child) : std::string();
  kill(child, SIGKILL);
  int status = 0;
  // Once the writer is gone, the numbers still in the pipe are read too, since they were also
  // committed before being sent.
  waitpid(child, &status, 0);
  while (read(pipeEnds[0], &value, sizeof value) == sizeof value) reported = value;
  close(pipeEnds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;
  ASSERT_GE(reported, 150) << stuck;

  auto store = SqlitePreferenceStore::Open(_folder.Path());
  ASSERT_TRUE(store->IsOpen());
  EXPECT_TRUE(FilesStartingWith(_folder.Path(), "prefs.sqlite.corrupt-").empty());
  for (int i = 0; i <= reported; ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i) << "k" << i;
  // The kill can land after a commit of "last" but before its number is sent. With 200 reported,
  // "last" may therefore be 200 or 201, but no more, because the writer sends each number before
  // starting the next.
  const int last = store->GetInt("last", -1);
  EXPECT_GE(last, reported);
  EXPECT_LE(last, reported + 1);
}

TEST_F(SqlitePreferenceStoreTest, UnopenableStoreGivesDefaultsAndRefusesWrites) {
  // The folder cannot be created: a file stands where it should be.
  WriteAll(_folder / "blocked", "x");
  auto store = SqlitePreferenceStore::Open(_folder / "blocked" / "data");
  EXPECT_FALSE(store->IsOpen());
  EXPECT_EQ(store->GetInt("k", 5), 5);
  EXPECT_EQ(store->GetString("k", "d"), "d");
  EXPECT_FALSE(store->HasKey("k"));
  EXPECT_FALSE(store->SetInt("k", 1));
  EXPECT_FALSE(store->SetString("k", "v"));
  EXPECT_FALSE(store->DeleteKey("k"));
  EXPECT_TRUE(LogContains("write of \"k\""));
}

TEST_F(SqlitePreferenceStoreTest, StorePathThatIsAFolderIsLeftAlone) {
  // A folder at the store's path cannot be opened as a database, yet it must not be treated as a
  // damaged store and moved aside.
  std::filesystem::create_directory(StoreFile());
  WriteAll(StoreFile() / "keep", "mine");
  auto store = SqlitePreferenceStore::Open(_folder.Path());
  EXPECT_FALSE(store->IsOpen());
  EXPECT_EQ(ReadAll(StoreFile() / "keep"), "mine");
  EXPECT_TRUE(FilesStartingWith(_folder.Path(), "prefs.sqlite.corrupt-").empty());
  EXPECT_EQ(store->GetInt("k", 5), 5);
  EXPECT_FALSE(store->SetInt("k", 1));
}

// Ways of making every write fail while the store stays readable.
struct WriteBlocker {
  const char* name;
  bool needsPermissions;  // root ignores file permissions
  void (*block)(const std::filesystem::path& folder);
  // Has to undo block completely, since the same test goes on to write and later tests share the
  // process.
  void (*unblock)(const std::filesystem::path& folder);
};

// Kept at namespace scope because the blockers are plain function pointers and cannot carry state
// from block to unblock.
rlimit g_savedFileSizeLimit{};

// As with a full disk: no file may grow, so neither journal nor store can be written.
void LimitFileSize(const std::filesystem::path&) {
  // By default SIGXFSZ ends the process; when it is ignored, a write past the limit fails with an
  // error that the store can report.
  signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &g_savedFileSizeLimit);
  rlimit limit = g_savedFileSizeLimit;
  // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can raise the
  // soft one again.
  limit.rlim_cur = 1;
  setrlimit(RLIMIT_FSIZE, &limit);
}

void RestoreFileSize(const std::filesystem::path&) {
  // The limit goes back before the signal's default action does; in the other order a write in
  // between could end the process.
  setrlimit(RLIMIT_FSIZE, &g_savedFileSizeLimit);
  signal(SIGXFSZ, SIG_DFL);
}

void MakeReadOnly(const std::filesystem::path& folder) {
  using std::filesystem::perms;
  std::filesystem::permissions(folder / "prefs.sqlite", perms::owner_read);
  // Without write permission on the folder no file can be created or removed in it, while the
  // execute bit keeps the store file reachable by name.
  std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec);
}

void MakeWritable(const std::filesystem::path& folder) {
  using std::filesystem::perms;
  std::filesystem::permissions(folder, perms::owner_all);
  std::filesystem::permissions(folder / "prefs.sqlite", perms::owner_read | perms::owner_write);
}

class FailingWriteTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<WriteBlocker> {};

TEST_P(FailingWriteTest, WritesReturnFalseKeepTheValuesInMemoryAndWriteThemLater) {
  if (GetParam().needsPermissions && geteuid() == 0) {
    GTEST_SKIP() << "permissions do not bind root; the file size limit case covers failing writes";
  }
  auto store = SqlitePreferenceStore::Open(_folder.Path());
  ASSERT_TRUE(store->SetInt("k", 1));
  ASSERT_TRUE(store->SetString("s", "old"));
  ASSERT_TRUE(store->CanSave());

  const std::string longText(10000, 'n');
  // Until unblock the results are only collected, not checked: the file size limit binds the whole
  // process, including any test output that goes to a file.
  GetParam().block(_folder.Path());
  ClearLog();
  const bool intWritten = store->SetInt("k", 2);
  const bool textWritten = store->SetString("s", longText);
  // This deletion comes after the failed write of 2 to the same key, so the latest state of "k" in
  // memory is deleted and HasKey must say false.
  const bool deleted = store->DeleteKey("k");
  const bool canSave = store->CanSave();
  const bool hasDeleted = store->HasKey("k");
  const std::string textRead = store->GetString("s", "");
  GetParam().unblock(_folder.Path());

  EXPECT_FALSE(intWritten);
  EXPECT_FALSE(textWritten);
  EXPECT_FALSE(deleted);
  EXPECT_FALSE(canSave);
  EXPECT_TRUE(LogContains("write of \"k\""));
  EXPECT_TRUE(LogContains("\"s\""));
  // The values in memory are the authority while the file cannot follow.
  EXPECT_FALSE(hasDeleted);
  EXPECT_EQ(textRead, longText);

  // The next write carries the kept ones with it, in one commit.
  EXPECT_TRUE(store->SetInt("k", 3));
  EXPECT_TRUE(store->CanSave());
  store.reset();
  store = SqlitePreferenceStore::Open(_folder.Path());
  // The kept deletion of "k" gives way to the later value 3. Nothing sets "s" again after the
  // unblock, so its long text can reach the file only from the values kept in memory.
  EXPECT_EQ(store->GetInt("k", 0), 3);
  EXPECT_EQ(store->GetString("s", ""), longText);
}

INSTANTIATE_TEST_SUITE_P(Blockers, FailingWriteTest,
                         ::testing::Values(WriteBlocker{"FileSizeLimit", false, LimitFileSize, RestoreFileSize},
                                           WriteBlocker{"ReadOnlyFolder", true, MakeReadOnly, MakeWritable}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
