#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preference store kept in "prefs.sqlite" inside a data folder. Each set is one
// auto-committed statement with synchronous=FULL, so a value is on disk when the call returns and
// a process killed at any moment leaves the last committed values. A store file that is not a
// database or fails its integrity check is moved aside (never deleted) and a fresh store started.
// When no store can be opened at all, reads return their defaults and writes return false.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // Opens (creating folder and file as needed) the store in `folder`. Never null: a store that
  // could not be opened is returned in its failed state, which has been logged.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& folder);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const override;
  bool SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;

  // False when the store could not be opened (reads give defaults, writes fail).
  bool IsOpen() const { return _db != nullptr; }
  const std::filesystem::path& File() const { return _file; }

 private:
  // Only Open constructs a store; the key keeps the constructor usable by std::make_unique.
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  SqlitePreferenceStore(OpenKey, std::filesystem::path file);

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  enum class OpenResult { Ok, Corrupt, Unavailable };

  OpenResult TryOpen();
  OpenResult CheckAndPrepare();
  void Close();
  bool MoveAside() const;
  // Steps the lookup of `key`; true when a row was found (columns 0 = type, 1 = int, 2 = text).
  bool FindRow(std::string_view key) const;
  bool Write(std::string_view key, int type, int intValue, std::string_view textValue);
  bool LogWriteFailure(std::string_view key, std::string_view reason) const;

  std::filesystem::path _file;
  sqlite3* _db = nullptr;
  Statement _select;
  Statement _upsert;
  Statement _delete;
};

}  // namespace platform
