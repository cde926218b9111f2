#pragma once
#include <functional>

#include "server/store/GameDataStore.h"
#include "server/store/SqlSession.h"

namespace glyphora_server {

// The store's logic on any SQL database with the same schema; the back ends supply the
// connections and the transactions.
class SqlGameDataStore : public GameDataStore {
 public:
  using Work = std::function<StoreStatus(SqlSession&)>;

  StoreStatus Store(const PlayerIdentity& who, const std::string& data) override;
  StoreStatus Fetch(const PlayerIdentity& who, std::string& data, std::int64_t& created) override;
  StoreStatus PostScore(const PlayerIdentity& who, int age, std::int64_t score, std::int64_t& best) override;
  StoreStatus LoadLeaderboard(const PlayerIdentity& who, int age, std::size_t limit, Leaderboard& board) override;
  std::optional<std::vector<RecordCopy>> ListCopies(const std::string& appKey, const std::string& userName) override;
  StoreStatus RestoreCopy(const std::string& appKey, const std::string& userName, std::int64_t id) override;
  std::optional<std::vector<std::string>> ListUsers(const std::string& appKey) override;

 protected:
  // Runs `work` in a write transaction, committed when it answers Ok, NotFound or Forbidden and
  // rolled back when it answers Failed; answers what `work` answered, or Failed when the commit
  // fails.
  virtual StoreStatus Write(const Work& work) = 0;
  // Runs `work` on a connection that sees the last commit.
  virtual StoreStatus Read(const Work& work) = 0;

 private:
  // Ok when `who` is the player bound to the pair; binds the digest when nobody is bound yet
  // and `bind` holds. NotFound when nobody is bound and `bind` is false.
  static StoreStatus CheckPlayer(SqlSession& session, const PlayerIdentity& who, bool bind, std::int64_t now);
  static StoreStatus AppendCopy(SqlSession& session, const std::string& appKey, const std::string& userName,
                                const std::string& data, std::int64_t now);
};

}  // namespace glyphora_server
