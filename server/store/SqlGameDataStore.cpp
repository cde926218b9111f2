/*
 * Turns the store's operations into SQL that both back ends accept. Each public method hands a
 * lambda to Write or Read, which runs it inside a transaction and passes its status back; the
 * lambda's outputs are captured by reference, so both calls must finish the work before they
 * return. Operations that carry a player identity go through CheckPlayer first, in the same
 * transaction as the data they touch. Store and RestoreCopy share AppendCopy, so a restored record
 * is subject to the same pruning as a new one.
 */
#include "server/store/SqlGameDataStore.h"

#include <charconv>

namespace glyphora_server {
namespace {

constexpr const char* kSelectSecret = "SELECT secret_hash FROM players WHERE appkey = $1 AND username = $2";
constexpr const char* kBindSecret =
    "INSERT INTO players (appkey, username, secret_hash, created) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (appkey, username) DO NOTHING";
constexpr const char* kInsertCopy = "INSERT INTO copies (appkey, username, data, size, created) VALUES ($1, $2, $3, $4, $5)";
// Copies older than the kept days go, but never the newest kKeptCopies.
constexpr const char* kPruneCopies =
    "DELETE FROM copies WHERE appkey = $1 AND username = $2 AND created < $3 AND id < "
    "(SELECT id FROM copies WHERE appkey = $1 AND username = $2 ORDER BY id DESC LIMIT 1 OFFSET $4)";
constexpr const char* kNewestCopy = "SELECT data, created FROM copies WHERE appkey = $1 AND username = $2 ORDER BY id DESC LIMIT 1";
constexpr const char* kListCopies = "SELECT id, created, size FROM copies WHERE appkey = $1 AND username = $2 ORDER BY id";
constexpr const char* kListUsers = "SELECT DISTINCT username FROM copies WHERE appkey = $1 ORDER BY username";
constexpr const char* kCopyData = "SELECT data FROM copies WHERE appkey = $1 AND username = $2 AND id = $3";
// The conflict clause keeps the best score. An equal score changes nothing either, so `updated`
// still tells when the score was first reached, and the earlier player is listed first in a tie.
constexpr const char* kPostScore =
    "INSERT INTO scores (appkey, username, age, score, updated) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (appkey, username, age) DO UPDATE SET score = excluded.score, updated = excluded.updated "
    "WHERE excluded.score > scores.score";
constexpr const char* kOwnScore = "SELECT score FROM scores WHERE appkey = $1 AND username = $2 AND age = $3";
constexpr const char* kHigherScores = "SELECT COUNT(*) FROM scores WHERE appkey = $1 AND age = $2 AND score > $3";
// The user name settles ties in both score and time, which keeps the order the same from one call
// to the next.
constexpr const char* kTopScores =
    "SELECT username, score FROM scores WHERE appkey = $1 AND age = $2 ORDER BY score DESC, updated, username LIMIT $3";

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Reads a decimal column without throwing: text that does not start with a number, or one too
// large for 64 bits, gives 0.
std::int64_t Number(const std::string& text) {
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

// Compares the caller's digest with the stored one, binding it first if allowed. `now` is used
// just for the binding's creation time, which is why callers that do not bind can pass 0.
StoreStatus SqlGameDataStore::CheckPlayer(SqlSession& session, const PlayerIdentity& who, bool bind, std::int64_t now) {
  SqlRows rows;
  if (!session.Run(kSelectSecret, {who.appKey, who.userName}, &rows)) return StoreStatus::Failed;
  if (rows.empty()) {
    if (!bind) return StoreStatus::NotFound;
    // Another server on the same database may bind at the same moment; whoever came first wins.
    if (!session.Run(kBindSecret, {who.appKey, who.userName, who.secretHash, now})) return StoreStatus::Failed;
    // The insert also succeeds when a conflict made it do nothing, so the stored digest is read
    // again. If another server bound a different digest first, the comparison below answers
    // Forbidden. Run appends to `rows`, which is still empty here, so the front row is the reread
    // one.
    if (!session.Run(kSelectSecret, {who.appKey, who.userName}, &rows) || rows.empty()) return StoreStatus::Failed;
  }
  return SameDigest(rows.front().front(), who.secretHash) ? StoreStatus::Ok : StoreStatus::Forbidden;
}

// Adds the copy and prunes in the caller's transaction, so a failed prune also undoes the insert.
// The insert comes first so that the new copy counts among the kept ones.
StoreStatus SqlGameDataStore::AppendCopy(SqlSession& session, const std::string& appKey, const std::string& userName,
                                         const std::string& data, std::int64_t now) {
  if (!session.Run(kInsertCopy, {appKey, userName, data, static_cast<std::int64_t>(data.size()), now})) return StoreStatus::Failed;
  // A copy must be both older than this and outside the newest kKeptCopies to be deleted.
  const std::int64_t oldest = now - kKeptDays * kSecondsPerDay;
  // The offset skips to the oldest copy that is kept by count. If kKeptCopies were 3, ids 1 to 5
  // would give offset 2 and id 3, leaving 1 and 2 open to deletion by age. With fewer than three
  // copies the subquery is NULL, the comparison is not true and nothing is deleted.
  if (!session.Run(kPruneCopies, {appKey, userName, oldest, kKeptCopies - 1})) return StoreStatus::Failed;
  return StoreStatus::Ok;
}

StoreStatus SqlGameDataStore::Store(const PlayerIdentity& who, const std::string& data) {
  const std::int64_t now = Now();
  return Write([&](SqlSession& session) {
    const StoreStatus player = CheckPlayer(session, who, true, now);
    return player != StoreStatus::Ok ? player : AppendCopy(session, who.appKey, who.userName, data, now);
  });
}

StoreStatus SqlGameDataStore::Fetch(const PlayerIdentity& who, std::string& data, std::int64_t& created) {
  // Fills the outputs only when a copy is found; on NotFound or Failed they keep what the caller
  // had in them.
  const auto newest = [&](SqlSession& session) {
    SqlRows rows;
    if (!session.Run(kNewestCopy, {who.appKey, who.userName}, &rows)) return StoreStatus::Failed;
    if (rows.empty()) return StoreStatus::NotFound;
    data = rows.front()[0];
    created = Number(rows.front()[1]);
    return StoreStatus::Ok;
  };
  const StoreStatus read = Read([&](SqlSession& session) {
    const StoreStatus player = CheckPlayer(session, who, false, 0);
    return player == StoreStatus::Ok ? newest(session) : player;
  });
  // NotFound also comes from a bound player who has no copies; the write below then finds no copy
  // and gives the same answer. The usual fetch ends here without needing a write transaction.
  if (read != StoreStatus::NotFound) return read;
  // Nobody is bound: a record kept from before secrets existed goes to the first one to ask for
  // it with a secret, and that secret is bound to it.
  const std::int64_t now = Now();
  return Write([&](SqlSession& session) {
    SqlRows rows;
    // The copy is looked for before CheckPlayer binds anything, so asking for a record that does
    // not exist leaves no player row behind. Another caller may have bound the pair since the
    // read, in which case CheckPlayer compares digests as usual.
    if (!session.Run(kNewestCopy, {who.appKey, who.userName}, &rows)) return StoreStatus::Failed;
    if (rows.empty()) return StoreStatus::NotFound;
    const StoreStatus player = CheckPlayer(session, who, true, now);
    return player == StoreStatus::Ok ? newest(session) : player;
  });
}

StoreStatus SqlGameDataStore::PostScore(const PlayerIdentity& who, int age, std::int64_t score, std::int64_t& best) {
  const std::int64_t now = Now();
  return Write([&](SqlSession& session) {
    const StoreStatus player = CheckPlayer(session, who, true, now);
    if (player != StoreStatus::Ok) return player;
    SqlRows rows;
    // The score is read back because the upsert may have kept the old one: with 900 stored,
    // posting 700 leaves `best` at 900.
    if (!session.Run(kPostScore, {who.appKey, who.userName, std::int64_t{age}, score, now}) ||
        !session.Run(kOwnScore, {who.appKey, who.userName, std::int64_t{age}}, &rows) || rows.empty()) {
      return StoreStatus::Failed;
    }
    best = Number(rows.front().front());
    return StoreStatus::Ok;
  });
}

StoreStatus SqlGameDataStore::LoadLeaderboard(const PlayerIdentity& who, int age, std::size_t limit, Leaderboard& board) {
  return Read([&](SqlSession& session) {
    board = Leaderboard{};
    const StoreStatus player = CheckPlayer(session, who, false, 0);
    // NotFound goes on: an unbound player still gets the top list, just without a line of their
    // own.
    if (player == StoreStatus::Failed || player == StoreStatus::Forbidden) return player;
    SqlRows rows;
    if (!session.Run(kTopScores, {who.appKey, std::int64_t{age}, static_cast<std::int64_t>(limit)}, &rows)) return StoreStatus::Failed;
    // A new score takes its position in the list as its rank, so scores 50, 40, 40, 30 get ranks
    // 1, 2, 2, 4.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::int64_t score = Number(rows[i][1]);
      // Equal scores share a rank.
      const int rank = i > 0 && board.top.back().score == score ? board.top.back().rank : static_cast<int>(i + 1);
      board.top.push_back({rows[i][0], score, rank});
    }
    if (player != StoreStatus::Ok) return StoreStatus::Ok;
    SqlRows own;
    if (!session.Run(kOwnScore, {who.appKey, who.userName, std::int64_t{age}}, &own)) return StoreStatus::Failed;
    // A bound player without a score for this age is no error; `board.own` stays as the reset left
    // it.
    if (own.empty()) return StoreStatus::Ok;
    const std::int64_t score = Number(own.front().front());
    SqlRows higher;
    if (!session.Run(kHigherScores, {who.appKey, std::int64_t{age}, score}, &higher) || higher.empty()) return StoreStatus::Failed;
    // One more than the number of strictly higher scores, which agrees with the ranks above: for
    // 40 in 50, 40, 40, 30 one score is higher, so the rank is 2. It also works for a player below
    // the list's limit.
    board.own = ScoreLine{who.userName, score, static_cast<int>(Number(higher.front().front()) + 1)};
    return StoreStatus::Ok;
  });
}

std::optional<std::vector<RecordCopy>> SqlGameDataStore::ListCopies(const std::string& appKey, const std::string& userName) {
  std::vector<RecordCopy> copies;
  const StoreStatus status = Read([&](SqlSession& session) {
    SqlRows rows;
    if (!session.Run(kListCopies, {appKey, userName}, &rows)) return StoreStatus::Failed;
    for (const auto& row : rows) copies.push_back({Number(row[0]), Number(row[1]), Number(row[2])});
    return StoreStatus::Ok;
  });
  // An empty list means that the player has no copies; nullopt means that the read failed.
  if (status != StoreStatus::Ok) return std::nullopt;
  return copies;
}

// The names come from the copies table, so a player who has only posted scores is not listed.
std::optional<std::vector<std::string>> SqlGameDataStore::ListUsers(const std::string& appKey) {
  std::vector<std::string> users;
  const StoreStatus status = Read([&](SqlSession& session) {
    SqlRows rows;
    if (!session.Run(kListUsers, {appKey}, &rows)) return StoreStatus::Failed;
    for (const auto& row : rows) users.push_back(row[0]);
    return StoreStatus::Ok;
  });
  if (status != StoreStatus::Ok) return std::nullopt;
  return users;
}

// Appends the old data as a new newest copy instead of moving or deleting anything, so Fetch
// returns it from then on. The id must belong to the given app key and user, otherwise the answer
// is NotFound.
StoreStatus SqlGameDataStore::RestoreCopy(const std::string& appKey, const std::string& userName, std::int64_t id) {
  const std::int64_t now = Now();
  return Write([&](SqlSession& session) {
    SqlRows rows;
    if (!session.Run(kCopyData, {appKey, userName, id}, &rows)) return StoreStatus::Failed;
    if (rows.empty()) return StoreStatus::NotFound;
    return AppendCopy(session, appKey, userName, rows.front().front(), now);
  });
}

}  // namespace glyphora_server
