#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/SqlGameDataStore.h"

namespace glyphora_server {

class PostgresConnection;

// The store in a PostgreSQL database, with the schema of the SQLite store. Each operation runs
// in a transaction of its own on a pooled connection, so several server instances can share
// one database.
class PostgresGameDataStore final : public SqlGameDataStore {
 public:
  // With `existingOnly`, a database without the store's tables is refused instead of prepared.
  static std::unique_ptr<PostgresGameDataStore> Open(const std::string& address, std::string& error,
                                                     bool existingOnly = false);
  ~PostgresGameDataStore() override;

 protected:
  StoreStatus Write(const Work& work) override;
  StoreStatus Read(const Work& work) override;

 private:
  explicit PostgresGameDataStore(std::string address);
  std::unique_ptr<PostgresConnection> Take();
  void GiveBack(std::unique_ptr<PostgresConnection> connection);
  StoreStatus InTransaction(const Work& work, const char* begin);

  std::string _address;
  std::mutex _poolMutex;
  std::vector<std::unique_ptr<PostgresConnection>> _pool;
};

}  // namespace glyphora_server
