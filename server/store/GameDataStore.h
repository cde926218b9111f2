#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glyphora_server {

// Who asks: the application key, the user name and the SHA-256 digest (hex) of the secret the
// request carried. The store binds the first digest it sees to the (key, user) pair and refuses
// every later request with another one.
struct PlayerIdentity {
  std::string appKey;
  std::string userName;
  std::string secretHash;
};

enum class StoreStatus { Ok, NotFound, Forbidden, Failed };

// One kept copy of a player's record.
struct RecordCopy {
  std::int64_t id = 0;
  std::int64_t created = 0;  // Unix seconds
  std::int64_t size = 0;     // characters of the record text
};

struct ScoreLine {
  std::string userName;
  std::int64_t score = 0;
  int rank = 0;  // 1 + the number of players with a higher score
};

struct Leaderboard {
  std::vector<ScoreLine> top;
  std::optional<ScoreLine> own;
};

// The server's storage: every stored record is kept as a new copy (append-only); a fetch gives
// the newest. Copies are dropped only when a player has more than `kKeptCopies` and they are
// older than `kKeptDays` days. Beside them, the bound secret digests and the best score of each
// player in each age. Implementations are safe to use from several threads.
class GameDataStore {
 public:
  static constexpr std::int64_t kKeptCopies = 50;
  static constexpr std::int64_t kKeptDays = 30;
  using NowSource = std::function<std::int64_t()>;

  // Whether opening may start a new, empty store (the server does) or needs one that holds game
  // data already (the operator's commands, so a mistyped folder is not taken for an empty one).
  enum class Opening { CreateIfMissing, ExistingOnly };

  // SQLite in `dataDir` when `database` is empty (or "sqlite:" with a file), PostgreSQL for a
  // "postgresql://" or "postgres://" address; null with `error` set when it cannot be used.
  static std::unique_ptr<GameDataStore> Open(const std::string& database, const std::filesystem::path& dataDir,
                                             std::string& error, Opening opening = Opening::CreateIfMissing);

  virtual ~GameDataStore() = default;

  virtual StoreStatus Store(const PlayerIdentity& who, const std::string& data) = 0;
  // The newest copy into `data` and the time it was stored (Unix seconds) into `created`;
  // NotFound when there is none.
  virtual StoreStatus Fetch(const PlayerIdentity& who, std::string& data, std::int64_t& created) = 0;
  // Keeps `score` when it beats the player's best of `age`; the best afterwards into `best`.
  virtual StoreStatus PostScore(const PlayerIdentity& who, int age, std::int64_t score, std::int64_t& best) = 0;
  // The best `limit` players of `age` and the asking player's own line.
  virtual StoreStatus LoadLeaderboard(const PlayerIdentity& who, int age, std::size_t limit, Leaderboard& board) = 0;

  // For the operator: a player's copies, oldest first; nothing when they cannot be read.
  virtual std::optional<std::vector<RecordCopy>> ListCopies(const std::string& appKey, const std::string& userName) = 0;
  // Stores copy `id` of the player again as the newest; NotFound when the player has no such copy.
  virtual StoreStatus RestoreCopy(const std::string& appKey, const std::string& userName, std::int64_t id) = 0;
  // For the operator: the user names of `appKey` that have copies; nothing when they cannot be read.
  virtual std::optional<std::vector<std::string>> ListUsers(const std::string& appKey) = 0;

  // The clock of the copies' times (tests set their own).
  void SetNow(NowSource now) { _now = std::move(now); }

 protected:
  std::int64_t Now() const;
  // Compares two digests in time that does not depend on where they differ.
  static bool SameDigest(const std::string& a, const std::string& b);

 private:
  NowSource _now;
};

}  // namespace glyphora_server
