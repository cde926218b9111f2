#pragma once
#include <functional>
#include <string>

namespace platform {

// The platform games service as far as the game uses it for sign-in: authenticating the local
// user and that user's id. A phone build puts its store's service behind this; the desktop keeps
// a local player id (platform/games/LocalGamesService).
class GamesService {
 public:
  virtual ~GamesService() = default;

  // Signs the local user in; `onDone(success)` runs once, possibly before this returns.
  virtual void Authenticate(std::function<void(bool success)> onDone) = 0;
  virtual bool IsSignedIn() const = 0;
  // The local user's id; empty while nobody is signed in.
  virtual std::string LocalUserId() const = 0;
};

}  // namespace platform
