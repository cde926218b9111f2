#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/DeviceInfo.h"
#include "platform/GamesService.h"
#include "platform/HttpClient.h"
#include "session/RestoreOffer.h"

namespace glyphora {

class GameDataManager;

// The application-lifetime manager. On first use it builds the surviving scene object
// "GameManager"; its one-time set-up starts the remote settings check, chooses and loads the
// interface language, loads the player record and registers the music tracks and the score
// sound. It owns the GameDataManager. When it starts it signs the player in to the games
// service; on the first successful sign-in of an installation it fetches the record kept on the
// game-data server and offers to restore it.
class GameManager final : public engine::Component {
 public:
  static constexpr const char* kSettingsFile = "/Glyphora.setting.txt";
  static constexpr const char* kPlayScene = "PlayScene";

  static GameManager& GetSharedInstance();
  static bool HasSharedInstance() { return _sharedInstance != nullptr; }

  // The registered record manager: its own, unless one was registered before it came.
  GameDataManager& Data();

  // Reads the remote settings file and opens the update prompt when it announces a version
  // newer than the stored one (that version is stored first, so it is announced once).
  engine::Routine GetAppSetting();
  // The announced version for the platform in a settings file text; none when the text is not a
  // JSON object with that integer field.
  static std::optional<int> ReadAnnouncedVersion(std::string_view settingsText, platform::PlatformKind platform);
  // The settings file's address for a cache-busting number 0..999999.
  static std::string SettingsAddress(const std::string& host, int cacheBuster);

  // Fetches the server copy of `candidate` (the identity of a transfer code) in a one-off fetch
  // and offers it as at the first sign-in; the games service takes the identity over only on
  // Yes. Cloud saves wait until the offer is settled.
  void OfferRestoreFromServer(const platform::PlayerIdentity& candidate);

  // True while a fetched record waits for the restore dialog, or the dialog is open for it.
  bool IsRestoreOffered() const { return _restore.IsOffered(); }
  // True while the update prompt waits for the play scene to open it.
  bool IsUpdatePromptPending() const { return _isUpdatePromptPending; }

  void OnCreated() override;
  void OnStarted() override;
  void OnUpdate(float deltaTime) override;
  // Pausing stores the player record, as the board stores its undo history.
  void OnPaused(bool paused) override;
  void OnDestroyed() override;
  // The manager is made only through GetSharedInstance; a copied object gets a fresh one.
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GameManager>(); }

 private:
  static void RegisterSounds();

  void SignIn();
  void OnAuthenticated(bool success);
  // Fetches the server copy (of `candidate` when given, else of the signed-in player); the offer
  // hears the outcome.
  void FetchServerCopy(const std::optional<platform::PlayerIdentity>& candidate = std::nullopt);
  // Shows or hides the direction pad by the stored control choice (1 swipe, 2 pad).
  void ReapplyControllerChoice();
  // Applies a settings reply; true when it announced a newer version.
  bool ApplySettings(const platform::HttpResponse& reply);
  void OpenUpdatePromptWhenReady();

  static GameManager* _sharedInstance;
  std::unique_ptr<GameDataManager> _dataManager;
  // The settings request while it runs (0: none), so it can be dropped with the manager.
  platform::HttpClient::RequestId _settingsRequest = 0;
  platform::HttpClient* _settingsHttp = nullptr;
  RestoreOffer _restore;
  bool _isUpdatePromptPending = false;
};

}  // namespace glyphora
