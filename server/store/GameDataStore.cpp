/*
 * Chooses the storage backend from the database text and supplies the clock and digest comparison
 * that backends share. PostgreSQL addresses go straight to their backend; otherwise the text is
 * resolved to an SQLite file. Failures return null with `error` set.
 */
#include "server/store/GameDataStore.h"

#include <ctime>

#include "server/store/PostgresGameDataStore.h"
#include "server/store/SqliteGameDataStore.h"

namespace glyphora_server {

std::unique_ptr<GameDataStore> GameDataStore::Open(const std::string& database, const std::filesystem::path& dataDir,
                                                   std::string& error, Opening opening) {
  const bool existingOnly = opening == Opening::ExistingOnly;
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
    return PostgresGameDataStore::Open(database, error, existingOnly);
  }
  std::filesystem::path file = dataDir / "gamedata.sqlite";
  // "sqlite:/tmp/a.db" gives "/tmp/a.db", while "sqlite:" without a file falls through to the
  // error.
  if (database.rfind("sqlite:", 0) == 0 && database.size() > 7) file = database.substr(7);
  else if (!database.empty() && database != "sqlite") {
    // Quotes only the part before the first colon, which leaves out any password in the address.
    error = "unknown database " + database.substr(0, database.find(':')) + " (use sqlite:FILE or postgresql://...)";
    return nullptr;
  }
  std::error_code ignored;
  if (existingOnly && !std::filesystem::is_regular_file(file, ignored)) {
    error = "no game data at " + file.string() + " (give the server's --data-dir or --db)";
    return nullptr;
  }
  return SqliteGameDataStore::Open(file, error);
}

std::int64_t GameDataStore::Now() const { return _now ? _now() : static_cast<std::int64_t>(std::time(nullptr)); }

bool GameDataStore::SameDigest(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Gathers the differing bits of all characters without leaving early; only unequal lengths
  // return sooner.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace glyphora_server
