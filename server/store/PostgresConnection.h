#pragma once
#include <memory>
#include <string>

#include "server/store/SqlSession.h"

struct pg_conn;

namespace glyphora_server {

// One PostgreSQL connection through libpq. Every value is sent as a separate parameter of the
// extended protocol, never inside the statement's text. Used by one thread at a time.
class PostgresConnection final : public SqlSession {
 public:
  // `address` is a libpq connection URI; `error` never repeats it (it may hold a password).
  static std::unique_ptr<PostgresConnection> Open(const std::string& address, std::string& error);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  bool Run(const char* sql, const std::vector<SqlValue>& parameters, SqlRows* rows = nullptr) override;
  bool Execute(const char* sql, std::string* error = nullptr);
  // False once the connection is lost; a lost connection is not given back to the pool.
  bool Healthy() const;

 private:
  explicit PostgresConnection(pg_conn* connection) : _connection(connection) {}

  pg_conn* _connection;
};

}  // namespace glyphora_server
