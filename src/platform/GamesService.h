#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A player's identity on the game-data server: the id and the secret that proves it.
struct PlayerIdentity {
  std::string userId;
  std::string secret;
};

// One line of a leaderboard: the shown player name, the best score and its rank (1 = best).
struct LeaderboardEntry {
  std::string name;
  std::int64_t score = 0;
  int rank = 0;
};

// The top of one age's leaderboard and, when the local player has a score there, that player's
// own line (which may lie below the top).
struct LeaderboardPage {
  std::vector<LeaderboardEntry> top;
  std::optional<LeaderboardEntry> own;
};

// The platform games service as far as the game uses it: authenticating the local user, that
// user's id and the leaderboards. A phone build puts its store's service behind this; the
// desktop keeps a local player id (platform/games/LocalGamesService).
class GamesService {
 public:
  virtual ~GamesService() = default;

  // Signs the local user in; `onDone(success)` runs once, possibly before this returns.
  virtual void Authenticate(std::function<void(bool success)> onDone) = 0;
  virtual bool IsSignedIn() const = 0;
  // The local user's id; empty while nobody is signed in.
  virtual std::string LocalUserId() const = 0;
  // The secret that proves to the game-data server that requests come from the local user;
  // empty where the service has none (the requests then carry no proof).
  virtual std::string LocalUserSecret() const { return {}; }

  // Takes over the identity of another installation (from its transfer code) and signs in
  // under it; false, with nothing changed, where that is not possible.
  virtual bool AdoptIdentity(const std::string& userId, const std::string& secret) { return false; }

  // Opens the service's own achievements view over the game for the signed-in user; false where
  // the service has none (the game then says so itself).
  virtual bool ShowAchievements() { return false; }

  // Posts a finished game's score to the leaderboard of `age` (0 ... 7); the result is ignored.
  // A service without leaderboards does nothing.
  virtual void PostScore(int age, std::int64_t score) {}
  // Loads the leaderboard of `age`; `done` runs once with the page, or with nothing when it
  // cannot be had (possibly before this returns). A service without leaderboards answers nothing.
  virtual void LoadLeaderboard(int age, std::function<void(std::optional<LeaderboardPage>)> done) {
    if (done) done(std::nullopt);
  }
};

}  // namespace platform
