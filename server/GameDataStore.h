#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace glyphora_server {

// One record text per (application key, user name), in a SQLite file. Every statement is
// parameterised; a store replaces the earlier text in one transaction. Safe to use from the
// server's worker threads.
class GameDataStore {
 public:
  // Opens (or creates) the file; null with `error` set when it cannot be used.
  static std::unique_ptr<GameDataStore> Open(const std::filesystem::path& file, std::string& error);
  ~GameDataStore();
  GameDataStore(const GameDataStore&) = delete;
  GameDataStore& operator=(const GameDataStore&) = delete;

  bool Store(const std::string& appKey, const std::string& userName, const std::string& data);
  // The kept text, or nothing when there is none (or it cannot be read).
  std::optional<std::string> Fetch(const std::string& appKey, const std::string& userName);

 private:
  explicit GameDataStore(sqlite3* db) : _db(db) {}

  sqlite3* _db;
  std::mutex _mutex;
};

}  // namespace glyphora_server
