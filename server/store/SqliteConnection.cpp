/*
 * Wraps one SQLite handle and runs statements on it. Run looks up or compiles a statement through
 * Prepared, binds the values, steps through all rows and resets the statement for its next use.
 * Execute passes text straight to SQLite, several statements included, and keeps nothing. The
 * statement cache lives as long as the connection and is finalized with it.
 */
#include "server/store/SqliteConnection.h"

#include <sqlite3.h>

namespace glyphora_server {

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::filesystem::path& file, bool readOnly, std::string& error) {
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection, so callers must keep it to one
  // thread at a time.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still leaves a handle, which holds the message and has to be closed
    // after it is read.
    error = "cannot open " + file.string() + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // A statement that meets another connection's lock retries for up to 5 seconds before it fails
  // as busy.
  sqlite3_busy_timeout(db, 5000);
  return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::~SqliteConnection() {
  // Statements go first, because sqlite3_close refuses to close a connection that still has some.
  for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
  sqlite3_close(_db);
}

sqlite3_stmt* SqliteConnection::Prepared(const char* sql) {
  // The key is the pointer, not the text. Pass string constants: a buffer refilled with other SQL
  // would get the statement compiled for its earlier contents.
  const auto it = _statements.find(sql);
  if (it != _statements.end()) return it->second;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) return nullptr;
  _statements.emplace(sql, statement);
  return statement;
}

bool SqliteConnection::Run(const char* sql, const std::vector<SqlValue>& parameters, SqlRows* rows) {
  sqlite3_stmt* statement = Prepared(sql);
  if (statement == nullptr) return false;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    if (const auto* text = std::get_if<std::string>(&parameters[i])) {
      sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_int64(statement, index, std::get<std::int64_t>(parameters[i]));
    }
  }
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    // Stepping goes on even when the rows are not wanted, so that the statement runs to its end.
    if (rows == nullptr) continue;
    std::vector<std::string>& row = rows->emplace_back();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // The byte count is asked for after the text, since fetching the text may convert the value.
      // NULL becomes an empty string.
      row.emplace_back(text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                                       : std::string());
    }
  }
  // Without the reset a finished or failed statement could not be bound again. `code` keeps the
  // outcome of the last step.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE;
}

bool SqliteConnection::Execute(const char* sql, std::string* error) {
  char* message = nullptr;
  const bool ok = sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK;
  if (!ok && error != nullptr) *error = message != nullptr ? message : sqlite3_errmsg(_db);
  sqlite3_free(message);
  return ok;
}

std::string SqliteConnection::LastError() const { return sqlite3_errmsg(_db); }

}  // namespace glyphora_server
