/*
 * Keeps a pool of PostgreSQL connections and wraps each store operation in one transaction on one
 * of them. Open checks or prepares the schema on a first connection, which then seeds the pool.
 * Write and Read differ only in the BEGIN statement they pass to InTransaction, which takes a
 * connection, runs the work, ends the transaction and gives the connection back. The mutex covers
 * the pool alone, so operations on different connections run side by side.
 */
#include "server/store/PostgresGameDataStore.h"

#include "server/store/PostgresConnection.h"

namespace glyphora_server {
namespace {

// The second index lets a player's newest copies be found by walking ids backwards, and the last
// one follows the leaderboard's order within an app key and age.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " appkey TEXT NOT NULL, username TEXT NOT NULL, secret_hash TEXT NOT NULL, created BIGINT NOT NULL,"
    " PRIMARY KEY (appkey, username));"
    "CREATE TABLE IF NOT EXISTS copies ("
    " id BIGSERIAL PRIMARY KEY, appkey TEXT NOT NULL, username TEXT NOT NULL, data TEXT NOT NULL,"
    " size BIGINT NOT NULL, created BIGINT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS copies_by_player ON copies (appkey, username, id);"
    "CREATE TABLE IF NOT EXISTS scores ("
    " appkey TEXT NOT NULL, username TEXT NOT NULL, age INTEGER NOT NULL, score BIGINT NOT NULL, updated BIGINT NOT NULL,"
    " PRIMARY KEY (appkey, username, age));"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (appkey, age, score DESC, updated);";

constexpr const char* kHasCopiesTable =
    "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = 'copies'";

}  // namespace

std::unique_ptr<PostgresGameDataStore> PostgresGameDataStore::Open(const std::string& address, std::string& error,
                                                                   bool existingOnly) {
  std::unique_ptr<PostgresConnection> connection = PostgresConnection::Open(address, error);
  if (!connection) return nullptr;
  if (existingOnly) {
    SqlRows rows;
    // COUNT yields a row even when nothing matches, so a missing table shows up as the text "0"
    // and not as an empty result.
    if (!connection->Run(kHasCopiesTable, {}, &rows) || rows.empty() || rows.front().front() == "0") {
      error = "the PostgreSQL database has no game data (no copies table)";
      return nullptr;
    }
  }
  // The advisory lock lasts until its transaction ends, so BEGIN, the lock, the schema and COMMIT
  // must share this connection. On a failure the early return closes the connection, which makes
  // the server roll back and release the lock.
  std::string why;
  // Servers starting together on one database create the tables one at a time.
  if (!connection->Execute("BEGIN; SELECT pg_advisory_xact_lock(7305001);", &why) || !connection->Execute(kSchema, &why) ||
      !connection->Execute("COMMIT", &why)) {
    error = "cannot prepare the PostgreSQL schema: " + why;
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return nullptr;
  }
  std::unique_ptr<PostgresGameDataStore> store(new PostgresGameDataStore(address));
  store->GiveBack(std::move(connection));
  return store;
}

PostgresGameDataStore::PostgresGameDataStore(std::string address) : _address(std::move(address)) {}

PostgresGameDataStore::~PostgresGameDataStore() = default;

// Reuses the connection given back last, or opens a new one outside the lock so that a slow
// connect does not hold up other threads. Null means that connecting failed.
std::unique_ptr<PostgresConnection> PostgresGameDataStore::Take() {
  {
    const std::lock_guard<std::mutex> lock(_poolMutex);
    if (!_pool.empty()) {
      std::unique_ptr<PostgresConnection> connection = std::move(_pool.back());
      _pool.pop_back();
      return connection;
    }
  }
  std::string error;
  return PostgresConnection::Open(_address, error);
}

void PostgresGameDataStore::GiveBack(std::unique_ptr<PostgresConnection> connection) {
  // A lost connection is destroyed here instead of being pooled, so a later operation opens a
  // fresh one.
  if (!connection->Healthy()) return;
  const std::lock_guard<std::mutex> lock(_poolMutex);
  _pool.push_back(std::move(connection));
}

StoreStatus PostgresGameDataStore::InTransaction(const Work& work, const char* begin) {
  std::unique_ptr<PostgresConnection> connection = Take();
  if (!connection) return StoreStatus::Failed;
  if (!connection->Execute(begin)) {
    GiveBack(std::move(connection));
    return StoreStatus::Failed;
  }
  StoreStatus status = work(*connection);
  // Only Failed undoes the work. NotFound and Forbidden commit like Ok, and a commit that reports
  // an error turns the answer into Failed.
  if (status == StoreStatus::Failed) {
    connection->Execute("ROLLBACK");
  } else if (!connection->Execute("COMMIT")) {
    status = StoreStatus::Failed;
  }
  GiveBack(std::move(connection));
  return status;
}

StoreStatus PostgresGameDataStore::Write(const Work& work) { return InTransaction(work, "BEGIN"); }

// Repeatable read gives all the statements of one read the same snapshot; under read committed, a
// leaderboard's rows and the player's own rank could come from different moments.
StoreStatus PostgresGameDataStore::Read(const Work& work) {
  return InTransaction(work, "BEGIN TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

}  // namespace glyphora_server
