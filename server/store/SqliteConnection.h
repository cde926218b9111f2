#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "server/store/SqlSession.h"

struct sqlite3;
struct sqlite3_stmt;

namespace glyphora_server {

// One SQLite connection with its prepared statements kept for reuse. Used by one thread at a
// time.
class SqliteConnection final : public SqlSession {
 public:
  static std::unique_ptr<SqliteConnection> Open(const std::filesystem::path& file, bool readOnly, std::string& error);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  bool Run(const char* sql, const std::vector<SqlValue>& parameters, SqlRows* rows = nullptr) override;
  // Runs statements without parameters (schema, transactions).
  bool Execute(const char* sql, std::string* error = nullptr);
  std::string LastError() const;

 private:
  explicit SqliteConnection(sqlite3* db) : _db(db) {}
  sqlite3_stmt* Prepared(const char* sql);

  sqlite3* _db;
  std::map<const char*, sqlite3_stmt*> _statements;
};

}  // namespace glyphora_server
