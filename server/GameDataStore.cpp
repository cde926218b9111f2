/*
 * Keeps one text per application key and user name in a SQLite table, through one connection per
 * store. Open creates the file and the table and hands out a store that owns the connection; the
 * destructor closes it. Store and Fetch each hold the mutex while they prepare, bind, step and
 * finalise a short-lived Statement, so calls from several threads run one after another.
 */
#include "server/GameDataStore.h"

#include <sqlite3.h>

namespace glyphora_server {
namespace {

// Store's ON CONFLICT clause names these two key columns and needs their primary key.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS game_data ("
    " appkey TEXT NOT NULL,"
    " username TEXT NOT NULL,"
    " data TEXT NOT NULL,"
    " updated INTEGER NOT NULL,"
    " PRIMARY KEY (appkey, username))";

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr); }
  ~Statement() { sqlite3_finalize(_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return _statement != nullptr; }
  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound text need not outlive this
    // call.
    sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(_statement); }
  sqlite3_stmt* Raw() { return _statement; }

 private:
  sqlite3_stmt* _statement = nullptr;
};

}  // namespace

std::unique_ptr<GameDataStore> GameDataStore::Open(const std::filesystem::path& file, std::string& error) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, so the message is read from it
    // before it is closed.
    error = "cannot open " + file.string() + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  char* message = nullptr;
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    error = "cannot prepare " + file.string() + ": " + (message != nullptr ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<GameDataStore>(new GameDataStore(db));
}

GameDataStore::~GameDataStore() { sqlite3_close(_db); }

bool GameDataStore::Store(const std::string& appKey, const std::string& userName, const std::string& data) {
  const std::lock_guard<std::mutex> lock(_mutex);
  // Declared after the lock, the statement is finalised before the mutex is released.
  Statement statement(_db,
                      "INSERT INTO game_data (appkey, username, data, updated) VALUES (?1, ?2, ?3, strftime('%s','now')) "
                      "ON CONFLICT (appkey, username) DO UPDATE SET data = excluded.data, updated = excluded.updated");
  if (!statement.Ok()) return false;
  statement.Bind(1, appKey);
  statement.Bind(2, userName);
  statement.Bind(3, data);
  return statement.Step() == SQLITE_DONE;
}

std::optional<std::string> GameDataStore::Fetch(const std::string& appKey, const std::string& userName) {
  const std::lock_guard<std::mutex> lock(_mutex);
  Statement statement(_db, "SELECT data FROM game_data WHERE appkey = ?1 AND username = ?2");
  if (!statement.Ok()) return std::nullopt;
  statement.Bind(1, appKey);
  statement.Bind(2, userName);
  if (statement.Step() != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Raw(), 0));
  const int size = sqlite3_column_bytes(statement.Raw(), 0);
  // The text belongs to the statement, so it is copied before the statement is finalised on
  // return.
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace glyphora_server
