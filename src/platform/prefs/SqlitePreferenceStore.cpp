/*
 * Answers reads from a map in memory and writes changes through to a SQLite table. A change enters
 * both _values and _pending; outside a group it is flushed at once, inside one it waits for the
 * outermost EndGroup, and a flush sends all of _pending in one transaction. When a flush of a
 * readable store fails, _pending stays as it was and the mode becomes Blocked, until the retry
 * thread, a later write or RetryPendingWrites succeeds. Unread mode works from memory alone.
 * _mutex guards this state, and FlushLocked and PendingKeys rely on the caller holding it.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr long long kTypeInt = 0;
constexpr long long kTypeText = 1;
// Opening may wait for another program's short transaction; later writes wait less, so a
// locked store costs a frame a short pause rather than seconds.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kWriteBusyTimeoutMs = 100;
// A failed write names at most this many of its keys.
constexpr std::size_t kKeysNamed = 8;

// The journal files SQLite keeps beside the store; they belong to the store file and move with it.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// The low byte of an extended result code is its primary code, so the mask makes both forms
// compare alike: 267, a special case of SQLITE_CORRUPT, gives 267 & 0xff = 11, which is
// SQLITE_CORRUPT itself.
bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Local time to the second, so two calls within one second give the same text; MoveAside adds a
// counter for that case.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Gives 0, which turns the hook off, unless the whole text is a positive decimal number: "5" gives
// 5, while "5x" and "-3" give 0.
long long FaultKillPoint() {
  const char* text = std::getenv(SqlitePreferenceStore::kFaultKillEnv);
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return end != nullptr && *end == '\0' && value > 0 ? value : 0;
}

// Resets a statement when the scope ends so no read or write lock outlives the call.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
  ~ResetOnExit() {
    // The reset comes first because a statement that has been stepped must be reset before it
    // takes new bindings. Clearing them then keeps one row's values from reaching the next use of
    // the statement.
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* _statement;
};

// SQLITE_TRANSIENT makes SQLite take its own copy, so the view need not outlive the call. The
// length is passed along, so the text needs no terminator.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Copies a column in the storage class SQLite reports, so that BindCell can write it back
// unchanged. The type is asked for first, because it is no longer dependable once a column has
// been converted. NULL sets nothing but the storage field.
template <typename Cell>
Cell ReadCell(sqlite3_stmt* row, int column) {
  Cell cell;
  cell.storage = sqlite3_column_type(row, column);
  if (cell.storage == SQLITE_INTEGER) cell.integer = sqlite3_column_int64(row, column);
  if (cell.storage == SQLITE_FLOAT) cell.real = sqlite3_column_double(row, column);
  if (cell.storage == SQLITE_TEXT || cell.storage == SQLITE_BLOB) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
    // SQLite returns a null pointer for a zero-length blob, and a string must not be assigned from
    // null.
    cell.bytes.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
  }
  return cell;
}

template <typename Cell>
void BindCell(sqlite3_stmt* statement, int index, const Cell& cell) {
  switch (cell.storage) {
    case SQLITE_INTEGER: sqlite3_bind_int64(statement, index, cell.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(statement, index, cell.real); break;
    case SQLITE_TEXT: BindText(statement, index, cell.bytes); break;
    case SQLITE_BLOB:
      sqlite3_bind_blob(statement, index, cell.bytes.data(), static_cast<int>(cell.bytes.size()), SQLITE_TRANSIENT);
      break;
    default: sqlite3_bind_null(statement, index); break;
  }
}

}  // namespace

void SqlitePreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenKey, std::filesystem::path file)
    : _file(std::move(file)), _killAt(FaultKillPoint()) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // The thread has to be gone before _mutex is taken here: it needs that mutex to wake up and
  // finish, and it uses the connection closed below.
  StopRetryThread();
  const std::lock_guard<std::mutex> lock(_mutex);
  // One last try, so values kept in memory during a lock reach the file if it has been freed.
  if (!_pending.empty() && _mode == Mode::Blocked && !FlushLocked(/*isRetry=*/true)) {
    LogError("preference store: closing with " + std::to_string(_pending.size()) + " values not written to " +
             _file.string() + " (" + _lastFailure + "): " + PendingKeys() + "; they are lost");
  }
  Close();
}

void SqlitePreferenceStore::StopRetryThread() {
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    // Set under the mutex so that a write failing from now on cannot start a new thread through
    // StartRetryThread. The block ends before the join, since joining with the mutex held would
    // deadlock with RetryLoop.
    _finishing = true;
  }
  if (!_retryThread.joinable()) return;
  _retryThread.request_stop();
  _retryWake.notify_all();
  _retryThread.join();
}

// Makes repeated attempts in steps of at most 250 ms until one succeeds or the limit has passed. A
// limit of 600 ms gives steps of about 250, 250 and 100 ms. _mutex is held throughout, sleeps
// included, so calls from other threads wait as well.
bool SqlitePreferenceStore::FinishPendingWrites(std::chrono::milliseconds limit) {
  StopRetryThread();
  const std::lock_guard<std::mutex> lock(_mutex);
  if (_pending.empty() || _mode != Mode::Blocked || _db == nullptr) return true;
  if (_groupDepth > 0) {
    // Part of a group is never written on its own.
    LogError("preference store: the game ends inside an unfinished group; " + std::to_string(_pending.size()) +
             " values not written to " + _file.string() + ": " + PendingKeys() + "; they are lost");
    return false;
  }
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds kStep{250};
  const Clock::time_point deadline = Clock::now() + limit;
  LogInfo("preference store: the game ends with " + std::to_string(_pending.size()) +
          " values not yet written; trying for up to " + std::to_string(limit.count()) + " ms");
  for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
    const auto wait = std::min(kStep, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    const Clock::time_point tried = now;
    // SQLite itself waits for the file lock during the step. The lower bound of 1 matters when
    // less than a millisecond is left: the wait is then cut to 0, which would switch the busy
    // handler off.
    sqlite3_busy_timeout(_db, static_cast<int>(std::max<long long>(wait.count(), 1)));
    if (FlushLocked(/*isRetry=*/true)) return true;
    // A failure that does not wait on the lock (read-only file, full disk) is retried at the same pace.
    std::this_thread::sleep_until(std::min(deadline, tried + wait));
  }
  sqlite3_busy_timeout(_db, kWriteBusyTimeoutMs);
  LogError("preference store: gave up after " + std::to_string(limit.count()) + " ms: " +
           std::to_string(_pending.size()) + " values could not be written to " + _file.string() + " (" +
           _lastFailure + "): " + PendingKeys() + "; the progress of this session is lost");
  return false;
}

std::string SqlitePreferenceStore::PendingKeys() const {
  std::string keys;
  std::size_t named = 0;
  for (const auto& [key, value] : _pending) {
    // Checked before a key is added, so eight keys are listed in full and a ninth becomes the
    // dots.
    if (named == kKeysNamed) {
      keys += ", ...";
      break;
    }
    keys += (named++ == 0 ? "\"" : ", \"") + key + "\"";
  }
  return keys;
}

// Returns a store in every outcome shown here; a failure shows in its mode, not as a null pointer.
// Damage gets one second chance with a new file, and if that cannot be opened either, the store
// stays Unread. No lock is needed, because TryOpen starts the retry thread only after its last
// failing return.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& folder) {
  auto store = std::make_unique<SqlitePreferenceStore>(OpenKey{}, folder / kFileName);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    LogError("preference store: cannot create folder " + folder.string() + ": " + error.message() +
             "; preferences will not be saved");
    store->_mode = Mode::Unread;
    return store;
  }
  OpenResult result = store->TryOpen();
  if (result == OpenResult::Corrupt) {
    // The connection must be closed before the files are renamed, or it would go on using them
    // under their new names.
    store->Close();
    store->_values.clear();
    if (!store->MoveAside()) {
      LogError("preference store: " + store->_file.string() + " is damaged and could not be moved aside; "
               "preferences will not be saved");
      store->_mode = Mode::Unread;
      return store;
    }
    // The first try may have set Blocked before LoadAll found the damage. That verdict belonged to
    // the old file, so the new one is judged afresh.
    store->_mode = Mode::Normal;
    result = store->TryOpen();
  }
  if (result != OpenResult::Ok) {
    store->Close();
    store->_values.clear();
    store->_mode = Mode::Unread;
    LogError("preference store: cannot read " + store->_file.string() + "; preferences will not be saved this run");
  }
  return store;
}

// The order matters: integrity is checked before anything is written, the table is prepared before
// it is read, and the write lock is tried last. Being unable to write is not a failure to open:
// the mode becomes Blocked and the result is still Ok. On any other result the connection may
// remain open, and Open closes it.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen() {
  const int code = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    LogError("preference store: opening " + _file.string() + " failed: " +
             (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(code)));
    return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, kOpenBusyTimeoutMs);
  OpenResult result = CheckIntegrity();
  if (result != OpenResult::Ok) return result;

  std::string reason;
  if (!PrepareForWriting(reason)) {
    // This reason is a marker rather than a message: PrepareForWriting gives it when its
    // statements do not fit the table. Reporting Corrupt makes Open move the file aside.
    if (reason == "layout") return OpenResult::Corrupt;
    _mode = Mode::Blocked;
    LogError("preference store: " + _file.string() + " cannot be written now (" + reason +
             "); its values are read, and writes are kept in memory and retried");
  }
  result = LoadAll();
  if (result != OpenResult::Ok) return result;
  // A store another program keeps locked is found now, not at the first save.
  if (_mode == Mode::Normal && !TryCommit(reason)) {
    _mode = Mode::Blocked;
    LogError("preference store: " + _file.string() + " cannot be written now (" + reason +
             "); its values are read, and writes are kept in memory and retried");
  }
  sqlite3_busy_timeout(_db, kWriteBusyTimeoutMs);
  if (_mode == Mode::Blocked) StartRetryThread();
  return OpenResult::Ok;
}

// SQLite opens files lazily, so a file that is not a database often passes sqlite3_open_v2 and is
// first noticed here. A sound database gives the single row "ok"; otherwise the rows are joined
// for the log. A check that ran and found problems means Corrupt, while one that could not run,
// for example because of a lock, means Unavailable.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CheckIntegrity() {
  std::string verdict;
  const int code = sqlite3_exec(
      _db, "PRAGMA integrity_check;",
      [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (!text.empty()) text += "; ";
        text += values[0] ? values[0] : "";
        return 0;
      },
      &verdict, nullptr);
  if (code != SQLITE_OK || verdict != "ok") {
    LogError("preference store: integrity check of " + _file.string() + " failed: " +
             (code != SQLITE_OK ? std::string(sqlite3_errmsg(_db)) : verdict));
    return code == SQLITE_OK || IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  return OpenResult::Ok;
}

// Reads one int through a connection of its own, without creating, repairing or changing a store.
// A missing file, a failed query, another type or a number outside the int range all give an empty
// result.
std::optional<int> SqlitePreferenceStore::PeekInt(const std::filesystem::path& folder, std::string_view key) {
  const std::filesystem::path file = folder / kFileName;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  sqlite3* db = nullptr;
  std::optional<int> value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kWriteBusyTimeoutMs);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ?1 AND type = ?2;", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(statement, 2, kTypeInt);
      if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_column_int64(statement, 0);
        if (number >= INT_MIN && number <= INT_MAX) value = static_cast<int>(number);
      }
    }
    // Finalizing comes before closing, since sqlite3_close refuses a connection that still has
    // statements. Both calls accept null, which covers a failed prepare or open.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// Can be called before every flush: once both statements exist it returns at once. After an open
// that found the file locked or read-only, a later call completes the setup, which is how such a
// store becomes writable without being reopened.
bool SqlitePreferenceStore::PrepareForWriting(std::string& reason) {
  if (_upsert && _delete) return true;
  // WAL: readers of other programs never block a write, nor a write them. With full syncs every
  // commit is durable when it returns.
  int code = sqlite3_exec(_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) {
    // IF NOT EXISTS leaves an existing prefs table as it is, whatever its columns. A different
    // layout therefore goes unnoticed here and shows up when the statements below are prepared.
    code = sqlite3_exec(_db,
                        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                        "int_value INTEGER, text_value TEXT);",
                        nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) {
    reason = sqlite3_errmsg(_db);
    return false;
  }
  const auto prepare = [this](const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return result;
  };
  code = prepare(
      "INSERT INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
      "text_value = excluded.text_value;",
      _upsert);
  if (code == SQLITE_OK) code = prepare("DELETE FROM prefs WHERE key = ?1;", _delete);
  if (code != SQLITE_OK) {
    // A database whose prefs table has another layout is not ours to change: it is moved aside.
    LogError("preference store: " + _file.string() + " has an unexpected layout: " + sqlite3_errmsg(_db));
    _upsert.reset();
    _delete.reset();
    // A lock can make preparing fail too. It must not count as a wrong layout, or a good file that
    // is merely in use would be moved aside during opening.
    reason = IsBusy(code) ? std::string(sqlite3_errmsg(_db)) : "layout";
    return false;
  }
  return true;
}

// Sorts each row into an int, a text or a RawRow. The last keeps the type number and both value
// cells exactly as stored, so CopyKey can carry over even a value this code cannot interpret.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::LoadAll() {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(_db, "SELECT key, type, int_value, text_value FROM prefs;", -1, &raw, nullptr);
  // Owned before the result is checked, so every return below finalizes the statement.
  const Statement select(raw);
  if (code != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(_db);
    // A store that could not even create its table yet holds nothing.
    if (message.rfind("no such table", 0) == 0) return OpenResult::Ok;
    LogError("preference store: reading " + _file.string() + " failed: " + message);
    // A plain SQL error here means that the table lacks an expected column, so the file is treated
    // as damaged. Other codes, such as a lock or a read error, say nothing about the layout.
    return (code & 0xff) == SQLITE_ERROR ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (keyText == nullptr) continue;
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    RawRow kept{sqlite3_column_int64(row, 1), ReadCell<Cell>(row, 2), ReadCell<Cell>(row, 3)};
    const Cell& number = kept.intValue;
    // SQLite integers have 64 bits. A stored 3000000000 is above INT_MAX, 2147483647, so it is
    // kept as a RawRow instead of being cut down, and GetInt then returns the default.
    if (kept.type == kTypeInt && number.storage == SQLITE_INTEGER && number.integer >= INT_MIN && number.integer <= INT_MAX) {
      _values.insert_or_assign(std::move(key), static_cast<int>(number.integer));
    } else if (kept.type == kTypeText && kept.textValue.storage == SQLITE_TEXT) {
      _values.insert_or_assign(std::move(key), std::move(kept.textValue.bytes));
    } else {
      LogWarning("preference store: \"" + key + "\" holds a value that is neither an int nor a text; it is kept as it is");
      _values.insert_or_assign(std::move(key), std::move(kept));
    }
  }
  if (code != SQLITE_DONE) {
    LogError("preference store: reading " + _file.string() + " failed: " + sqlite3_errmsg(_db));
    // Rows read before the error are dropped, so a partial load is not taken for the whole store.
    _values.clear();
    return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  return OpenResult::Ok;
}

// Statements are finalized before their connection is closed. Clearing _db makes a second call
// harmless and is what FlushLocked and IsOpen look at afterwards.
void SqlitePreferenceStore::Close() {
  _upsert.reset();
  _delete.reset();
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

// Renames the store first and its journals after it, giving them the same new base name plus their
// suffix, so SQLite can still match them to the moved file. Expects the connection to be closed
// already.
bool SqlitePreferenceStore::MoveAside() const {
  const std::string base = _file.string() + ".corrupt-" + Timestamp();
  std::filesystem::path aside = base;
  for (int n = 1; std::filesystem::exists(aside); ++n) aside = base + "-" + std::to_string(n);

  std::error_code error;
  std::filesystem::rename(_file, aside, error);
  if (error) {
    LogError("preference store: moving " + _file.string() + " to " + aside.string() + " failed: " + error.message());
    return false;
  }
  for (const char* suffix : kCompanionSuffixes) {
    const std::filesystem::path companion = _file.string() + suffix;
    if (!std::filesystem::exists(companion, error)) continue;
    std::filesystem::rename(companion, aside.string() + suffix, error);
    if (error) {
      // A stale journal must not be applied to the fresh store; without a place for it, give up.
      LogError("preference store: moving " + companion.string() + " aside failed: " + error.message());
      return false;
    }
  }
  LogError("preference store: " + _file.string() + " was damaged; moved it to " + aside.string() +
           " and started a new store");
  return true;
}

// --- reads, from memory

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const std::lock_guard<std::mutex> lock(_mutex);
  const auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::lock_guard<std::mutex> lock(_mutex);
  const auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
  return std::get<std::string>(it->second);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
  const std::lock_guard<std::mutex> lock(_mutex);
  return _values.find(key) != _values.end();
}

PreferenceStore::ValueType SqlitePreferenceStore::TypeOf(std::string_view key) const {
  const std::lock_guard<std::mutex> lock(_mutex);
  const auto it = _values.find(key);
  if (it == _values.end()) return ValueType::None;
  if (std::holds_alternative<int>(it->second)) return ValueType::Int;
  if (std::holds_alternative<std::string>(it->second)) return ValueType::Text;
  return ValueType::Unknown;
}

bool SqlitePreferenceStore::IsOpen() const {
  const std::lock_guard<std::mutex> lock(_mutex);
  return _db != nullptr;
}

// Narrower than IsOpen: a Blocked store has an open connection but cannot save at present.
bool SqlitePreferenceStore::CanSave() const {
  const std::lock_guard<std::mutex> lock(_mutex);
  return _db != nullptr && _mode == Mode::Normal;
}

// --- writes, through to the file

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) { return Write(key, Value(value)); }

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, Value(std::string(value)));
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) { return Write(key, std::nullopt); }

bool SqlitePreferenceStore::CopyKey(std::string_view from, std::string_view to) {
  std::optional<Value> value;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _values.find(from);
    if (it == _values.end()) return false;
    // Copied out so that the lock can be released, because Write takes the same non-recursive
    // mutex. Another thread may change either key in between; the value written is the one seen
    // here.
    value = it->second;
  }
  return Write(to, std::move(value));
}

// An empty value means deletion. Memory changes even if the flush fails, so false means "not in
// the file yet", not "refused". Only the newest change per key is kept: setting 5 and then 6 while
// Blocked leaves a single pending 6.
bool SqlitePreferenceStore::Write(std::string_view key, std::optional<Value> value) {
  const std::lock_guard<std::mutex> lock(_mutex);
  const auto current = _values.find(key);
  const bool unchanged = value ? current != _values.end() && current->second == *value : current == _values.end();
  // A value the file already holds needs no write.
  if (unchanged && _pending.find(key) == _pending.end()) return true;
  if (value) {
    _values.insert_or_assign(std::string(key), *value);
  } else if (current != _values.end()) {
    _values.erase(current);
  }
  _pending.insert_or_assign(std::string(key), std::move(value));
  if (_groupDepth > 0) return true;
  return FlushLocked();
}

void SqlitePreferenceStore::BeginGroup() {
  const std::lock_guard<std::mutex> lock(_mutex);
  ++_groupDepth;
}

// Only the outermost call writes. With two groups open, the inner call returns true with its
// changes still pending, and the outer one commits both groups' changes together. A call without
// an open group leaves the depth at 0 and tells whether anything is pending.
bool SqlitePreferenceStore::EndGroup() {
  const std::lock_guard<std::mutex> lock(_mutex);
  if (_groupDepth == 0) return _pending.empty();
  if (--_groupDepth > 0) return true;
  return _pending.empty() || FlushLocked();
}

bool SqlitePreferenceStore::RetryPendingWrites() {
  const std::lock_guard<std::mutex> lock(_mutex);
  // In Normal mode pending values belong to an open group, so there is nothing to retry and they
  // are left for EndGroup.
  if (_mode == Mode::Normal) return _pending.empty();
  if (_groupDepth > 0 || _mode != Mode::Blocked) return false;
  return FlushLocked(/*isRetry=*/true);
}

bool SqlitePreferenceStore::FlushLocked(bool isRetry) {
  std::string reason;
  if (_mode == Mode::Unread || _db == nullptr) {
    reason = "the store could not be read when the game started, so nothing is written this run";
  } else if (PrepareForWriting(reason) && TryCommit(reason)) {
    _pending.clear();
    if (_mode == Mode::Blocked) {
      _mode = Mode::Normal;
      LogInfo("preference store: " + _file.string() + " can be written again; the kept values are saved");
    }
    return true;
  }
  _lastFailure = reason;
  if (_mode != Mode::Unread && _db != nullptr) MarkBlocked(reason);
  // The background retry fails quietly; each write that fails says so once.
  if (isRetry || _pending.empty()) return false;
  LogError("preference store: write of " + PendingKeys() + " to " + _file.string() + " failed: " + reason);
  return false;
}

// Writes all pending changes or none. BEGIN IMMEDIATE asks for the write lock at once, so a store
// in use fails here, before any row is touched. _pending itself is not changed; clearing it is
// left to FlushLocked.
bool SqlitePreferenceStore::TryCommit(std::string& reason) {
  int code = sqlite3_exec(_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    reason = sqlite3_errmsg(_db);
    return false;
  }
  for (const auto& [key, value] : _pending) {
    if (!WriteRow(key, value)) {
      // The message is copied before the rollback, which would replace it.
      reason = sqlite3_errmsg(_db);
      sqlite3_exec(_db, "ROLLBACK;", nullptr, nullptr, nullptr);
      return false;
    }
  }
  // With nothing to write this only tries the write lock.
  if (!_pending.empty()) FaultPoint();
  code = sqlite3_exec(_db, "COMMIT;", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    reason = sqlite3_errmsg(_db);
    // A COMMIT that fails because of a lock leaves the transaction open. Without this rollback the
    // next BEGIN would fail for being inside a transaction.
    sqlite3_exec(_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

// Needs the transaction opened by TryCommit and both prepared statements. Each kind of value binds
// every column, with NULL in the unused one, so an int that replaces a text also clears the old
// text. Deleting a key the table does not have still counts as success.
bool SqlitePreferenceStore::WriteRow(const std::string& key, const std::optional<Value>& value) {
  FaultPoint();
  sqlite3_stmt* statement = value ? _upsert.get() : _delete.get();
  const ResetOnExit reset(statement);
  BindText(statement, 1, key);
  if (value) {
    if (const int* number = std::get_if<int>(&*value)) {
      sqlite3_bind_int64(statement, 2, kTypeInt);
      sqlite3_bind_int(statement, 3, *number);
      sqlite3_bind_null(statement, 4);
    } else if (const std::string* text = std::get_if<std::string>(&*value)) {
      sqlite3_bind_int64(statement, 2, kTypeText);
      sqlite3_bind_null(statement, 3);
      BindText(statement, 4, *text);
    } else {
      const RawRow& row = std::get<RawRow>(*value);
      sqlite3_bind_int64(statement, 2, row.type);
      BindCell(statement, 3, row.intValue);
      BindCell(statement, 4, row.textValue);
    }
  }
  return sqlite3_step(statement) == SQLITE_DONE;
}

void SqlitePreferenceStore::MarkBlocked(const std::string& reason) {
  // Logged only on the change from Normal, so repeated failures during one blockage do not repeat
  // the message.
  if (_mode == Mode::Normal) {
    LogError("preference store: progress cannot be saved now (" + reason +
             "); the values are kept in memory and written when the store can be written again");
  }
  _mode = Mode::Blocked;
  StartRetryThread();
}

void SqlitePreferenceStore::StartRetryThread() {
  // A thread that was started earlier keeps running after the store recovers, so a later blockage
  // finds it joinable and reuses it. This also covers a failed retry, which arrives here from that
  // thread itself.
  if (_retryThread.joinable() || _finishing) return;
  _retryThread = std::jthread([this](std::stop_token stop) { RetryLoop(stop); });
}

void SqlitePreferenceStore::RetryLoop(std::stop_token stop) {
  std::unique_lock<std::mutex> lock(_mutex);
  while (!stop.stop_requested()) {
    // The condition is constantly false, so a stray wake-up does not end the wait; only the
    // interval or a stop request does. The mutex is released while waiting, which lets reads and
    // writes proceed.
    _retryWake.wait_for(lock, stop, kRetryInterval, [] { return false; });
    if (stop.stop_requested()) return;
    // A group being filled is written whole when it ends, never in part from here.
    if (_mode != Mode::Blocked || _groupDepth > 0 || _db == nullptr) continue;
    // The retry holds the lock the game's reads wait for: it does not wait for the file.
    sqlite3_busy_timeout(_db, 0);
    FlushLocked(/*isRetry=*/true);
    sqlite3_busy_timeout(_db, kWriteBusyTimeoutMs);
  }
}

// Counts one point before each row and one before COMMIT, so a flush of three values passes four.
// A kill at the fourth leaves all three rows written but uncommitted, and the next open must find
// none of them.
void SqlitePreferenceStore::FaultPoint() {
  if (_killAt == 0 || ++_writePoints != _killAt) return;
  const std::string line = "fault hook: killed at write point " + std::to_string(_writePoints) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  // SIGKILL cannot be caught, so no destructor or SQLite cleanup runs. The line above is therefore
  // sent straight to the descriptor, with no buffer that could be lost.
  std::raise(SIGKILL);
}

}  // namespace platform
