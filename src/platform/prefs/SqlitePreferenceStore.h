#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preference store kept in "prefs.sqlite" inside a data folder, in SQLite's WAL mode (a
// reader never blocks a writer) with synchronous=FULL, so a value is on disk when its commit
// returns and a process killed at any moment leaves the last committed values.
//
// Every row is read once when the store opens; reads are answered from memory from then on, and
// every write goes through to the file: one transaction per write, or one per group
// (BeginGroup/EndGroup). The values in memory are the authority: a write that cannot be made
// durable (store locked by another program, read-only, disk full) keeps its value in memory,
// CanSave() turns false, and a background thread retries the pending writes, all in one
// transaction, until they reach the file.
//
// A store file that is not a database or fails its integrity check is moved aside (never
// deleted) and a fresh store started. A store that cannot be read at all when it opens (locked
// for longer than the wait, or no file can be made) serves defaults and writes nothing for the
// rest of the run, so values of a record it never read cannot replace the stored ones.
//
// Fault hook for tests: with the environment variable GLYPHORA_FAULT_KILL_AT=N the process
// kills itself (SIGKILL) just before the N-th statement that changes the file (each row written
// or deleted, and each commit, counted from 1 over the whole run).
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";
  static constexpr const char* kFaultKillEnv = "GLYPHORA_FAULT_KILL_AT";
  static constexpr std::chrono::milliseconds kRetryInterval{1000};
  // How long the end of the game waits for a locked store to take the pending writes.
  static constexpr std::chrono::milliseconds kExitWriteLimit{5000};

  // Opens (creating folder and file as needed) the store in `folder`. Never null: a store that
  // could not be opened is returned in its failed state, which has been logged.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& folder);
  // The int under `key` in the store of `folder`, read without opening it for this program (so
  // another game may hold the folder); none when there is no store, no such int, or it cannot be
  // read at once.
  static std::optional<int> PeekInt(const std::filesystem::path& folder, std::string_view key);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const override;
  bool SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  ValueType TypeOf(std::string_view key) const override;
  bool CopyKey(std::string_view from, std::string_view to) override;
  void BeginGroup() override;
  bool EndGroup() override;
  bool CanSave() const override;

  // False when the store could not be read (reads give defaults, writes fail).
  bool IsOpen() const;
  // Tries at once to write what is pending (the background thread does the same every
  // kRetryInterval); true when nothing is left pending.
  bool RetryPendingWrites();
  // For the end of the game: stops the background retry and keeps trying to write what is
  // pending, all in one transaction, for up to `limit` (waiting on the file's lock meanwhile).
  // True when nothing is left pending; false, with a log line naming what is lost, otherwise.
  bool FinishPendingWrites(std::chrono::milliseconds limit = kExitWriteLimit);
  const std::filesystem::path& File() const { return _file; }

 private:
  // Only Open constructs a store; the key keeps the constructor usable by std::make_unique.
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  SqlitePreferenceStore(OpenKey, std::filesystem::path file);

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  // One column of a row as SQLite keeps it: its storage class and value.
  struct Cell {
    int storage = 5;  // SQLITE_NULL
    long long integer = 0;
    double real = 0;
    std::string bytes;  // text or blob
    bool operator==(const Cell&) const = default;
  };
  // A row that is neither a valid int nor a valid text row, kept as it was found.
  struct RawRow {
    long long type = 0;
    Cell intValue;
    Cell textValue;
    bool operator==(const RawRow&) const = default;
  };
  using Value = std::variant<int, std::string, RawRow>;
  enum class OpenResult { Ok, Corrupt, Unavailable };
  // Normal: writes reach the file. Blocked: the file can be read but not written; pending writes
  // are retried. Unread: the file was never read; nothing is written.
  enum class Mode { Normal, Blocked, Unread };

  OpenResult TryOpen();
  OpenResult CheckIntegrity();
  // Switches to WAL, creates the table and prepares the write statements; false (with the
  // reason) when the file cannot be written now.
  bool PrepareForWriting(std::string& reason);
  OpenResult LoadAll();
  void Close();
  bool MoveAside() const;

  bool Write(std::string_view key, std::optional<Value> value);
  bool FlushLocked(bool isRetry = false);
  bool TryCommit(std::string& reason);
  bool WriteRow(const std::string& key, const std::optional<Value>& value);
  void MarkBlocked(const std::string& reason);
  void StartRetryThread();
  void StopRetryThread();
  // The pending keys for a log line, the first kKeysNamed of them.
  std::string PendingKeys() const;
  void RetryLoop(std::stop_token stop);
  void FaultPoint();

  std::filesystem::path _file;
  sqlite3* _db = nullptr;
  Statement _upsert;
  Statement _delete;

  mutable std::mutex _mutex;
  std::map<std::string, Value, std::less<>> _values;
  // Writes not yet durable: a value, or none for a deletion.
  std::map<std::string, std::optional<Value>, std::less<>> _pending;
  Mode _mode = Mode::Normal;
  // Why the last write failed, for the log line of a write given up.
  std::string _lastFailure;
  int _groupDepth = 0;
  // Set when the store is being closed: no retry thread is started any more.
  bool _finishing = false;
  long long _writePoints = 0;
  long long _killAt = 0;

  std::condition_variable_any _retryWake;
  std::jthread _retryThread;
};

}  // namespace platform
