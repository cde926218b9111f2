#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/GamesService.h"

namespace platform {

class HttpClient;
class ServerLeaderboard;

// The desktop games service: the local player is "signed in" under a random id that is made on
// the first sign-in and kept in the file "player-id.txt" of the data folder, so the same
// installation always uses the same id. Beside it, "player-secret.txt" keeps a random 256-bit
// secret (64 hexadecimal digits) that proves the id to the game-data server. Both files are
// readable by their owner only. Sign-in can be switched off (it then always fails).
// A kept file whose text is not an id (or secret) is moved aside to "<name>.bad" before a new
// one is written, so nothing stored is silently overwritten.
class LocalGamesService : public GamesService {
 public:
  static constexpr const char* kIdFileName = "player-id.txt";
  static constexpr const char* kSecretFileName = "player-secret.txt";

  explicit LocalGamesService(std::filesystem::path dataFolder, bool signInEnabled = true);
  ~LocalGamesService() override;

  // Leaderboards on the game-data server at `hostUrl` (scheme and host) through `http`, which
  // must outlive this service. Without it, posts do nothing and loads answer nothing.
  void UseLeaderboardServer(HttpClient& http, std::string hostUrl, std::string appKey);

  void Authenticate(std::function<void(bool success)> onDone) override;
  bool IsSignedIn() const override { return !_userId.empty() && !_secret.empty(); }
  std::string LocalUserId() const override { return IsSignedIn() ? _userId : std::string(); }
  std::string LocalUserSecret() const override { return IsSignedIn() ? _secret : std::string(); }
  // Both need a signed-in player; otherwise the post is dropped and the load answers nothing.
  void PostScore(int age, std::int64_t score) override;
  void LoadLeaderboard(int age, std::function<void(std::optional<LeaderboardPage>)> done) override;

  // Takes over another installation's identity (a transfer code): writes both files and signs in
  // under it; the files in use are first copied to "<name>.previous". All or nothing: false,
  // logged, with the identity in use and both its files unchanged, when the id or the secret is
  // not valid or either file cannot be replaced.
  bool AdoptIdentity(const std::string& userId, const std::string& secret) override;

  // "local-" followed by 32 lower-case hexadecimal digits.
  static bool IsValidId(const std::string& text);
  // 64 lower-case hexadecimal digits.
  static bool IsValidSecret(const std::string& text);
  static std::string NewId();
  static std::string NewSecret();

 private:
  // The kept text of `fileName` when `valid`, or a new one from `make` written to the file;
  // empty when neither works.
  std::string LoadOrCreate(const char* fileName, bool (*valid)(const std::string&), std::string (*make)()) const;

  std::filesystem::path _dataFolder;
  bool _signInEnabled;
  std::string _userId;
  std::string _secret;
  std::unique_ptr<ServerLeaderboard> _leaderboard;
};

}  // namespace platform
