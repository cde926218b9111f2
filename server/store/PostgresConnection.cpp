/*
 * Opens a libpq connection and runs statements on it by two routes. Run sends one statement with
 * its values as text parameters and copies the result rows into strings. Execute sends plain text
 * that may hold several statements, which suits schema and transaction control. Both reduce the
 * server's answer to a bool and clear the result before they return, so nothing a caller receives
 * points into libpq memory.
 */
#include "server/store/PostgresConnection.h"

#include <libpq-fe.h>

namespace glyphora_server {

std::unique_ptr<PostgresConnection> PostgresConnection::Open(const std::string& address, std::string& error) {
  PGconn* connection = PQconnectdb(address.c_str());
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish. A failed connection
    // must still be finished, and PQfinish accepts null.
    error = std::string("cannot connect to PostgreSQL: ") + (connection != nullptr ? PQerrorMessage(connection) : "out of memory");
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    PQfinish(connection);
    return nullptr;
  }
  return std::unique_ptr<PostgresConnection>(new PostgresConnection(connection));
}

PostgresConnection::~PostgresConnection() { PQfinish(_connection); }

bool PostgresConnection::Healthy() const { return PQstatus(_connection) == CONNECTION_OK; }

bool PostgresConnection::Run(const char* sql, const std::vector<SqlValue>& parameters, SqlRows* rows) {
  std::vector<std::string> texts;
  texts.reserve(parameters.size());
  for (const SqlValue& value : parameters) {
    texts.push_back(std::holds_alternative<std::string>(value) ? std::get<std::string>(value)
                                                               : std::to_string(std::get<std::int64_t>(value)));
  }
  // These pointers refer into `texts`, which is complete by now; adding to it later could move the
  // strings and leave the pointers dangling.
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& text : texts) {
    values.push_back(text.c_str());
    lengths.push_back(static_cast<int>(text.size()));
  }
  // Null types let the server infer each parameter's type from the statement, so the number 42 can
  // travel as the text "42". The final 0 asks for text results.
  PGresult* result = PQexecParams(_connection, sql, static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                                  nullptr, 0);
  // A null result reads as a fatal error here, and PQclear ignores it.
  const ExecStatusType status = PQresultStatus(result);
  const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (ok && rows != nullptr && status == PGRES_TUPLES_OK) {
    for (int row = 0; row < PQntuples(result); ++row) {
      std::vector<std::string>& line = rows->emplace_back();
      for (int column = 0; column < PQnfields(result); ++column) {
        // An SQL NULL arrives as an empty string of length 0.
        line.emplace_back(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
      }
    }
  }
  PQclear(result);
  return ok;
}

bool PostgresConnection::Execute(const char* sql, std::string* error) {
  PGresult* result = PQexec(_connection, sql);
  const ExecStatusType status = PQresultStatus(result);
  const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!ok && error != nullptr) *error = PQresultErrorMessage(result);
  PQclear(result);
  return ok;
}

}  // namespace glyphora_server
