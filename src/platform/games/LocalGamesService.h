#pragma once
#include <filesystem>
#include <string>

#include "platform/GamesService.h"

namespace platform {

// The desktop games service: the local player is "signed in" under a random id that is made on
// the first sign-in and kept in the file "player-id.txt" of the data folder, so the same
// installation always uses the same id. Sign-in can be switched off (it then always fails).
// A kept file whose text is not an id is moved aside to "player-id.txt.bad" before a new id is
// written, so nothing stored is silently overwritten.
class LocalGamesService final : public GamesService {
 public:
  static constexpr const char* kIdFileName = "player-id.txt";

  explicit LocalGamesService(std::filesystem::path dataFolder, bool signInEnabled = true);

  void Authenticate(std::function<void(bool success)> onDone) override;
  bool IsSignedIn() const override { return !_userId.empty(); }
  std::string LocalUserId() const override { return _userId; }

  // "local-" followed by 32 lower-case hexadecimal digits.
  static bool IsValidId(const std::string& text);
  static std::string NewId();

 private:
  // The kept id, or a new one written to the file; empty when neither works.
  std::string LoadOrCreateId() const;

  std::filesystem::path _dataFolder;
  bool _signInEnabled;
  std::string _userId;
};

}  // namespace platform
