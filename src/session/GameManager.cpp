/*
 * Sets up what the game needs for the whole run: the saved record, the sounds, the update prompt
 * and the one-time restore from the server. OnCreated makes the single instance and loads the
 * record, and OnStarted signs in, which leads to fetching a server copy or to settling the
 * restore. Replies arrive later through callbacks and a routine, and OnUpdate drives the restore
 * and opens a waiting update prompt. Work that can outlive the component is guarded by a lifetime
 * token or cancelled in OnDestroyed.
 */
#include "session/GameManager.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "data/CloudSaveExchange.h"
#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "platform/GamesService.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "session/ControllerManager.h"
#include "session/PlaySceneManager.h"
#include "session/SaveFailureNotice.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/update/NewUpdatePopupUIController.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

// Music in index order: the eight ages loop, the balloon tune (index 8) plays once.
constexpr const char* kAgeMusic[] = {"Sounds/BGM/stone",      "Sounds/BGM/classic", "Sounds/BGM/medieval",
                                     "Sounds/BGM/industrial", "Sounds/BGM/global",  "Sounds/BGM/space",
                                     "Sounds/BGM/egypt",      "Sounds/BGM/china"};
constexpr const char* kBalloonMusic = "Sounds/BGM/balloon";
// The settings file has no time limit of its own; the transfer's limit keeps a stuck host from
// holding the request for the whole run.
constexpr double kSettingsTimeLimitSeconds = 30.0;
// Upper bound for the random number in the settings address; a changing query keeps a cache from
// answering with an old file.
constexpr int kCacheBusterLimit = 1000000;

// The client belongs to the exchange and is only borrowed here; null means that no exchange
// exists, and callers must check for it.
platform::HttpClient* SharedHttp() {
  CloudSaveExchange* exchange = CloudSaveExchange::GetSharedInstance();
  return exchange != nullptr ? &exchange->Http() : nullptr;
}

platform::GamesService* SharedGames() {
  CloudSaveExchange* exchange = CloudSaveExchange::GetSharedInstance();
  return exchange != nullptr ? &exchange->Games() : nullptr;
}

void LeavePlaySessionEvolveMode() {
  // The session is looked up when the callback runs, so the callback stays valid across scene
  // changes and does nothing without a session.
  if (PlaySceneManager* session = PlaySceneManager::GetSharedInstance()) session->SetOnOffEvolveMode(false);
}

}  // namespace

GameManager* GameManager::_sharedInstance = nullptr;

GameManager& GameManager::GetSharedInstance() {
  if (_sharedInstance == nullptr) {
    engine::Engine& engine = engine::Engine::Get();
    engine::SceneObject& object = engine.CreateObject("GameManager");
    engine.DontDestroyOnLoad(object);
    // The return below dereferences _sharedInstance, so OnCreated must have set it by the time
    // AddComponent comes back.
    object.AddComponent<GameManager>();  // its OnCreated runs the set-up
  }
  return *_sharedInstance;
}

void GameManager::OnCreated() {
  // A second instance removes its own object and leaves before any set-up. OnStarted, OnPaused and
  // OnDestroyed make the same check, so the duplicate cannot sign in, save or tear down the first
  // one's state.
  if (_sharedInstance != nullptr && _sharedInstance != this) {
    engine::Engine::Get().Destroy(Owner());
    return;
  }
  _sharedInstance = this;
  StartRoutine(GetAppSetting());
  engine::Engine& engine = engine::Engine::Get();
  LocalizationManager::GetSharedInstance().LoadStartupScript();
  // A data manager that is already registered is used as it is and _dataManager stays empty; only
  // one made here is owned here. It has to exist before _restore.Begin, since Data() dereferences
  // the shared pointer without a check.
  if (GameDataManager::GetSharedInstance() == nullptr) {
    _dataManager = std::make_unique<GameDataManager>(engine.Preferences());
    GameDataManager::SetSharedInstance(_dataManager.get());
    _dataManager->LoadData();
  }
  _restore.Begin(Data());
  SaveFailureNotice::Install(engine);
  RegisterSounds();
  NewUpdatePopupUIController::SetLeaveEvolveModeCallback(&LeavePlaySessionEvolveMode);
}

void GameManager::OnStarted() {
  if (_sharedInstance != this) return;
  SignIn();
}

void GameManager::OnUpdate(float) {
  _restore.Update();
  if (_isUpdatePromptPending) OpenUpdatePromptWhenReady();
}

GameDataManager& GameManager::Data() { return *GameDataManager::GetSharedInstance(); }

void GameManager::OnPaused(bool paused) {
  // A paused application may be ended without another word: the record in memory is stored now.
  if (!paused || _sharedInstance != this) return;
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) data->SaveData(false);
}

void GameManager::RegisterSounds() {
  AudioManager& audio = AudioManager::GetSharedInstance();
  for (const char* track : kAgeMusic) audio.AddBgmAudioClip(track, true);
  audio.AddBgmAudioClip(kBalloonMusic, false);
  audio.Add2DAudioClip("Sounds/SFX/score_up", "ScoreUp", 1.0f, true);
}

// --- remote settings

std::string GameManager::SettingsAddress(const std::string& host, int cacheBuster) {
  return host + kSettingsFile + "?a=" + std::to_string(cacheBuster);
}

std::optional<int> GameManager::ReadAnnouncedVersion(std::string_view settingsText, platform::PlatformKind platform) {
  const char* field = platform == platform::PlatformKind::IPhone ? "last_version_ios" : "last_version_aos";
  // With exceptions off, broken JSON yields a discarded value, which is not an object, so it ends
  // in the same warning as a file of the wrong shape.
  const nlohmann::json settings = nlohmann::json::parse(settingsText, nullptr, /*allow_exceptions=*/false);
  if (!settings.is_object()) {
    platform::LogWarning("GetAppSetting: the settings file is not a JSON object");
    return std::nullopt;
  }
  const auto it = settings.find(field);
  if (it == settings.end() || !it->is_number_integer()) {
    platform::LogWarning(std::string("GetAppSetting: the settings file has no integer \"") + field + "\"");
    return std::nullopt;
  }
  // Read as 64 bits first so that the range can be checked before narrowing: 3000000000 fits here
  // but not in an int, and gives nullopt.
  const auto value = it->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) {
    platform::LogWarning(std::string("GetAppSetting: \"") + field + "\" is out of range");
    return std::nullopt;
  }
  return static_cast<int>(value);
}

engine::Routine GameManager::GetAppSetting() {
  platform::HttpClient* http = SharedHttp();
  if (http == nullptr) {
    platform::LogInfo("GetAppSetting: no HTTP client; the settings file is not read");
    co_return;
  }
  engine::Engine& engine = engine::Engine::Get();
  const std::string address =
      SettingsAddress(Constants_Glyphora::_settingsHostUrl, engine.Random().Range(0, kCacheBusterLimit));
  // The reply is shared with the callback, so the callback still has a valid place to write even
  // if this routine is gone by then.
  auto reply = std::make_shared<std::optional<platform::HttpResponse>>();
  // Client and request number are kept for OnDestroyed, which cancels a request still under way; 0
  // means there is none.
  _settingsHttp = http;
  _settingsRequest = http->Get(address, {}, kSettingsTimeLimitSeconds,
                               [reply](const platform::HttpResponse& response) { *reply = response; });
  auto answered = [reply] { return reply->has_value(); };
  co_await engine::WaitUntil(answered);
  _settingsRequest = 0;
  if (ApplySettings(**reply)) _isUpdatePromptPending = true;
}

bool GameManager::ApplySettings(const platform::HttpResponse& reply) {
  if (!reply.Succeeded()) {
    platform::LogWarning("GetAppSetting: " + reply.FailureText());
    return false;
  }
  const std::optional<int> announced = ReadAnnouncedVersion(reply.body, engine::Engine::Get().Device().platform);
  if (!announced || GameDataManager::GetSharedInstance() == nullptr) return false;
  // Each announced version prompts once: with 12 stored, 12 or less returns false, while 13 is
  // stored at once and returns true, so reading 13 again returns false.
  if (Data().GetUpdateVersion() >= *announced) return false;
  Data().SetUpdateVersion(*announced);
  return true;
}

void GameManager::OpenUpdatePromptWhenReady() {
  NewUpdatePopupUIController* prompt = NewUpdatePopupUIController::SharedInstance();
  // The flag stays set, so OnUpdate tries again on the next frame until the prompt exists.
  if (prompt == nullptr) return;  // the play scene is not there yet
  _isUpdatePromptPending = false;
  prompt->SetOnPopupUI();
}

// --- sign-in and restore

void GameManager::SignIn() {
  platform::GamesService* games = SharedGames();
  if (games == nullptr) {
    platform::LogInfo("GameManager: no games service; not signed in");
    _restore.Settle();
    return;
  }
  // The answer may come after this component is destroyed. The callback therefore checks the token
  // before it touches this; the fetch callbacks below do the same.
  std::weak_ptr<const void> alive = Token();
  games->Authenticate([this, alive](bool success) {
    if (!alive.expired()) OnAuthenticated(success);
  });
}

void GameManager::OnAuthenticated(bool success) {
  // Each way out either settles the restore or starts a fetch whose callbacks report to _restore,
  // so it is told about every outcome.
  if (!success) {
    platform::LogInfo("Authenticate Failed");
    _restore.Settle();
    return;
  }
  platform::LogInfo("Authenticate Success");
  if (GameDataManager::GetSharedInstance() == nullptr) {
    _restore.Settle();
    return;
  }
  // An unreadable local record was replaced by a new one: the server copy is offered in its
  // place, even when this installation's one-time restore has been settled long ago.
  if (Data().GetIsLoadFromCloud()) {
    if (!Data().IsLocalRecordLost()) {
      _restore.Settle();
      return;
    }
    platform::LogInfo("GameManager: the stored record could not be read; the server copy is fetched to offer it");
    FetchServerCopy();
    return;
  }
  // Set before the server answers: a failed or declined restore is not offered again.
  Data().SetIsLoadFromCloud(true);
  ReapplyControllerChoice();
  FetchServerCopy();
}

void GameManager::OfferRestoreFromServer(const platform::PlayerIdentity& candidate) {
  if (GameDataManager::GetSharedInstance() == nullptr) return;
  // Marks the one-time restore as used, so a sign-in that completes later does not start it again
  // for a readable record.
  Data().SetIsLoadFromCloud(true);
  // Nothing of this installation replaces the server copy before the player has chosen.
  Data().HoldCloudSaves();
  FetchServerCopy(candidate);
}

void GameManager::FetchServerCopy(const std::optional<platform::PlayerIdentity>& candidate) {
  std::weak_ptr<const void> alive = Token();
  // Another identity's copy is offered with the step that takes that identity over on Yes.
  std::function<bool()> adoptOnYes;
  if (candidate) {
    // The identity is copied because candidate is only a reference and the player may answer long
    // after this call. The games service is looked up at that moment too, and the step returns
    // false if it is gone.
    adoptOnYes = [who = *candidate] {
      platform::GamesService* games = SharedGames();
      return games != nullptr && games->AdoptIdentity(who.userId, who.secret);
    };
  }
  // One of three callbacks reports the outcome: a record, a failed fetch, or no copy on the
  // server. Without a candidate adoptOnYes stays empty, and the two flags tell _restore whose copy
  // was asked for.
  Data().LoadGameDataFromServer(
      Constants_Glyphora::_gameDataServerUrl, Constants_Glyphora::_gameDataServerAppKey,
      [this, alive, adoptOnYes](const std::vector<std::uint8_t>& record, std::optional<std::int64_t> savedAt) {
        if (!alive.expired()) _restore.OnFetched(record, savedAt, adoptOnYes);
      },
      [this, alive, isForCode = candidate.has_value()](bool replied) {
        if (!alive.expired()) _restore.OnFetchFailed(isForCode, replied);
      },
      candidate,
      [this, alive, isOwnCopy = !candidate.has_value()] {
        if (!alive.expired()) _restore.OnNoServerCopy(isOwnCopy);
      });
}

void GameManager::ReapplyControllerChoice() {
  ControllerManager* controller = ControllerManager::GetSharedInstance();
  if (controller == nullptr) return;
  // Only the two known choices act; with any other stored value the pad stays as the layout has
  // it.
  const int choice = Data().GetController();
  if (choice == PlaySceneManager::kSwipeControl) controller->SetVisible(false);
  if (choice == PlaySceneManager::kPadControl) controller->SetVisible(true);
}

void GameManager::OnDestroyed() {
  if (_sharedInstance != this) return;
  // The stored client is compared with the current one before it is used, because the exchange
  // that owns it may have been replaced or removed in the meantime.
  if (_settingsRequest != 0 && _settingsHttp != nullptr && SharedHttp() == _settingsHttp) {
    _settingsHttp->Cancel(_settingsRequest);
  }
  // The shared pointer is cleared only if it still names the manager owned here, so a manager set
  // by someone else stays registered, and no pointer to the owned one is left behind.
  if (GameDataManager::GetSharedInstance() == _dataManager.get()) GameDataManager::SetSharedInstance(nullptr);
  NewUpdatePopupUIController::SetLeaveEvolveModeCallback({});
  _sharedInstance = nullptr;
}

}  // namespace glyphora
