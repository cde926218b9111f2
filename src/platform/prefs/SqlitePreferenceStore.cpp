#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <system_error>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;
constexpr int kBusyTimeoutMs = 2000;

// The journal files SQLite keeps beside the store; they belong to the store file and move with it.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Resets a statement when the scope ends so no read or write lock outlives the call.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* _statement;
};

int BindKey(sqlite3_stmt* statement, std::string_view key) {
  return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

void SqlitePreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenKey, std::filesystem::path file) : _file(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& folder) {
  auto store = std::make_unique<SqlitePreferenceStore>(OpenKey{}, folder / kFileName);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    LogError("preference store: cannot create folder " + folder.string() + ": " + error.message() +
             "; preferences will not be saved");
    return store;
  }
  OpenResult result = store->TryOpen();
  if (result == OpenResult::Corrupt) {
    store->Close();
    if (!store->MoveAside()) {
      LogError("preference store: " + store->_file.string() + " is damaged and could not be moved aside; "
               "preferences will not be saved");
      return store;
    }
    result = store->TryOpen();
  }
  if (result != OpenResult::Ok) {
    store->Close();
    LogError("preference store: cannot open " + store->_file.string() + "; preferences will not be saved");
  }
  return store;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen() {
  const int code = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    LogError("preference store: opening " + _file.string() + " failed: " +
             (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(code)));
    return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, kBusyTimeoutMs);
  return CheckAndPrepare();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CheckAndPrepare() {
  // The first statement reads the header; a file that is not a database fails here. A rollback
  // journal with full syncs makes every auto-committed statement durable when it returns.
  const char* setup = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
  int code = sqlite3_exec(_db, setup, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    LogError("preference store: " + _file.string() + ": " + sqlite3_errmsg(_db));
    return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }

  std::string verdict;
  code = sqlite3_exec(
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

  code = sqlite3_exec(_db,
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                      "int_value INTEGER, text_value TEXT);",
                      nullptr, nullptr, nullptr);
  // A read-only store still serves its values; its writes fail and are logged.
  if (code != SQLITE_OK && (code & 0xff) != SQLITE_READONLY) {
    LogError("preference store: " + _file.string() + ": " + sqlite3_errmsg(_db));
    return OpenResult::Unavailable;
  }

  const auto prepare = [this](const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return result;
  };
  code = prepare("SELECT type, int_value, text_value FROM prefs WHERE key = ?1;", _select);
  if (code == SQLITE_OK) {
    code = prepare(
        "INSERT INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
        "text_value = excluded.text_value;",
        _upsert);
  }
  if (code == SQLITE_OK) code = prepare("DELETE FROM prefs WHERE key = ?1;", _delete);
  if (code != SQLITE_OK) {
    // A database whose prefs table has another layout is not ours to change: move it aside.
    LogError("preference store: " + _file.string() + " has an unexpected layout: " + sqlite3_errmsg(_db));
    return (code & 0xff) == SQLITE_ERROR || IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  return OpenResult::Ok;
}

void SqlitePreferenceStore::Close() {
  _select.reset();
  _upsert.reset();
  _delete.reset();
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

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

bool SqlitePreferenceStore::FindRow(std::string_view key) const {
  if (!_db) return false;
  BindKey(_select.get(), key);
  const int code = sqlite3_step(_select.get());
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) {
    LogWarning("preference store: reading " + Quoted(key) + " failed: " + sqlite3_errmsg(_db));
  }
  return false;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  if (!_db) return defaultValue;
  const ResetOnExit reset(_select.get());
  if (!FindRow(key) || sqlite3_column_int(_select.get(), 0) != kTypeInt) return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(_select.get(), 1);
  if (value < INT_MIN || value > INT_MAX) {
    LogWarning("preference store: " + Quoted(key) + " holds an out-of-range int; using the default");
    return defaultValue;
  }
  return static_cast<int>(value);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!_db) return std::string(defaultValue);
  const ResetOnExit reset(_select.get());
  if (!FindRow(key) || sqlite3_column_int(_select.get(), 0) != kTypeText) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select.get(), 2));
  const int size = sqlite3_column_bytes(_select.get(), 2);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
  if (!_db) return false;
  const ResetOnExit reset(_select.get());
  return FindRow(key);
}

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) { return Write(key, kTypeInt, value, {}); }

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, kTypeText, 0, value);
}

bool SqlitePreferenceStore::Write(std::string_view key, int type, int intValue, std::string_view textValue) {
  if (!_db) return LogWriteFailure(key, "the store is not open");
  sqlite3_stmt* statement = _upsert.get();
  const ResetOnExit reset(statement);
  BindKey(statement, key);
  sqlite3_bind_int(statement, 2, type);
  if (type == kTypeInt) {
    sqlite3_bind_int(statement, 3, intValue);
    sqlite3_bind_null(statement, 4);
  } else {
    sqlite3_bind_null(statement, 3);
    sqlite3_bind_text(statement, 4, textValue.data(), static_cast<int>(textValue.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(statement) != SQLITE_DONE) return LogWriteFailure(key, sqlite3_errmsg(_db));
  return true;
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
  if (!_db) return LogWriteFailure(key, "the store is not open");
  const ResetOnExit reset(_delete.get());
  BindKey(_delete.get(), key);
  if (sqlite3_step(_delete.get()) != SQLITE_DONE) return LogWriteFailure(key, sqlite3_errmsg(_db));
  return true;
}

bool SqlitePreferenceStore::LogWriteFailure(std::string_view key, std::string_view reason) const {
  LogError("preference store: write of " + Quoted(key) + " to " + _file.string() + " failed: " + std::string(reason));
  return false;
}

}  // namespace platform
