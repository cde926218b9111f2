#include "app/GameHost.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include <stdlib.h>
#include <unistd.h>

#include "analytics/AnalyticsServices.h"
#include "analytics/GameAnalytics.h"
#include "app/DataFolderGuard.h"
#include "app/GameComponents.h"
#include "app/SceneCatalog.h"
#include "app/TerminationWatcher.h"
#include "data/CloudSaveDriver.h"
#include "data/CloudSaveExchange.h"
#include "data/Constants_Glyphora.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/ScriptDriver.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/ShortTimeSlice.h"
#include "platform/TerminationSignals.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "platform/social/DesktopSocialSdk.h"
#include "platform/games/LocalGamesService.h"
#include "platform/UrlOpenerXdg.h"
#include "data/GameDataManager.h"
#include "ui/settings/SettingUIController.h"
#include "platform/Clipboard.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/headless/NullRenderBackend.h"
#include "platform/headless/QueuedInputSource.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/sdl/SdlInputSource.h"
#include "platform/sdl/PreferredLocales.h"
#include "platform/sdl/SdlRenderBackend.h"

namespace glyphora {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kSettleSeconds = 2.0f;
// The time slice the frame loop asks for (see ShortTimeSlice): the shortest Linux grants.
constexpr double kFrameTimeSlice = 0.0001;
// The exit status of a run whose progress could not be stored (a temporary failure: try again).
constexpr int kExitNotStored = 75;
// The exit status of a run refused for its options, as for an unknown option.
constexpr int kExitUsage = 2;

std::filesystem::path DefaultAssetDir() {
  // The program sits in build/<preset>/src/app; the assets in build/<preset>/assets.
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (std::filesystem::is_directory(dir / "assets" / "Scenes", error)) return dir / "assets";
    }
  }
  return "assets";
}

// The bot starts from the player's stored record but must not change it: without --data-dir it
// plays on a copy of the store in a temporary folder.
std::filesystem::path AutoplayDataDir(const std::filesystem::path& playerDir) {
  std::error_code error;
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path(error) / ("glyphora-autoplay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(copy, error);
  const std::filesystem::path store = playerDir / "prefs.sqlite";
  if (std::filesystem::exists(store, error)) {
    std::filesystem::copy_file(store, copy / "prefs.sqlite", std::filesystem::copy_options::overwrite_existing, error);
  }
  if (error) platform::LogWarning("autoplay: the stored record could not be copied: " + error.message());
  return copy;
}

// Without a session bus (no DBUS_SESSION_BUS_ADDRESS, no $XDG_RUNTIME_DIR/bus) the video start
// would have D-Bus try to launch one, looking for dbus-launch in every folder of PATH. The game
// needs no bus of its own then: it is marked disabled, so the attempt fails at once.
void SkipSessionBusLaunch() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", error)) return;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", /*overwrite=*/0);
}

std::string DeviceLanguage(const CommandLine& options) {
  if (options.language) return *options.language;
  const std::vector<std::string> locales = platform::PreferredLocales();
  return locales.empty() ? std::string("en") : locales.front();
}

// A headless run's own clipboard, starting with the text of `file` when one is given (a script
// can paste a code that way); an unreadable file leaves it empty.
std::unique_ptr<platform::Clipboard> HeadlessClipboard(const std::filesystem::path& file) {
  auto clipboard = std::make_unique<platform::MemoryClipboard>();
  if (file.empty()) return clipboard;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    platform::LogWarning("clipboard: " + file.string() + " cannot be read; the clipboard starts empty");
    return clipboard;
  }
  clipboard->SetText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  return clipboard;
}

}  // namespace

GameHost::GameHost(CommandLine options) : _options(std::move(options)) {}

GameHost::~GameHost() {
  if (GameAnalytics::Sink() == _analytics.get()) GameAnalytics::SetSink(nullptr);
  if (platform::CurrentSocialSdk() == _socialSdk.get()) platform::SetSocialSdk(nullptr);
  if (CloudSaveExchange::GetSharedInstance() == _cloudSave.get()) CloudSaveExchange::SetSharedInstance(nullptr);
  if (platform::CurrentUrlOpener() == _urlOpener.get()) platform::SetUrlOpener(nullptr);
  SetPanelServices(nullptr, nullptr);
}

void GameHost::SetUpAnalytics(const std::filesystem::path& dataDir) {
  InstallAnalyticsServices();
  // The bot's thousands of games are not usage: they send no events.
  if (_options.autoplayGames > 0) return;
  _analytics = std::make_unique<platform::JsonLinesAnalyticsSink>(dataDir);
  GameAnalytics::SetSink(_analytics.get());
  _socialSdk = std::make_unique<platform::DesktopSocialSdk>(_analytics.get());
  platform::SetSocialSdk(_socialSdk.get());
}

void GameHost::SetUpCloudSave(engine::Engine& engine, const std::filesystem::path& dataDir) {
  if (!_options.serverUrl.empty()) {
    Constants_Glyphora::_gameDataServerUrl = _options.serverUrl;
    Constants_Glyphora::_settingsHostUrl = Constants_Glyphora::HostOfUrl(_options.serverUrl);
  }
  _http = std::make_unique<platform::CurlHttpClient>();
  auto games = std::make_unique<platform::LocalGamesService>(dataDir);
  // The leaderboards live on the same server as the cloud copy of the record.
  games->UseLeaderboardServer(*_http, Constants_Glyphora::HostOfUrl(Constants_Glyphora::_gameDataServerUrl),
                              std::string(Constants_Glyphora::_gameDataServerAppKey));
  _games = std::move(games);
  _cloudSave = std::make_unique<CloudSaveExchange>(*_http, *_games, _cloudClock);
  CloudSaveExchange::SetSharedInstance(_cloudSave.get());
  engine::SceneObject& pump = engine.CreateObject("CloudSave");
  engine.DontDestroyOnLoad(pump);
  pump.AddComponent<CloudSaveDriver>().Bind(_http.get(), _cloudSave.get());
  SettingUIController::SetSupportAddress(_options.supportAddress);
  // Headless runs have no desktop clipboard: the transfer panel uses one of its own.
  if (!_clipboard) _clipboard = HeadlessClipboard(_options.clipboardFile);
  SetPanelServices(_games.get(), _clipboard.get());
  // GameManager signs the desktop player in under the installation's kept id when it starts.
  platform::LogInfo("game-data server: " + Constants_Glyphora::_gameDataServerUrl);
}

std::filesystem::path GameHost::AssetRoot() const { return _options.assetDir.empty() ? DefaultAssetDir() : _options.assetDir; }

std::unique_ptr<engine::Engine> GameHost::MakeEngine() {
  engine::EngineConfig config;
  config.assetRoot = AssetRoot();
  std::filesystem::path dataDir = _options.dataDir.empty() ? platform::DataFolder() : _options.dataDir;
  if (_options.autoplayGames > 0 && _options.dataDir.empty()) dataDir = AutoplayDataDir(dataDir);
  DataFolderGuard guard = GuardDataFolder(dataDir, {!_options.headless, config.assetRoot, DeviceLanguage(_options)});
  if (!guard.mayRun) return nullptr;
  _dataLock = std::move(guard.lock);
  auto store = platform::SqlitePreferenceStore::Open(dataDir);
  _store = store.get();
  config.preferences = std::move(store);
  if (_options.date) {
    config.clock = std::make_unique<platform::FixedClock>(*_options.date);
  } else {
    config.clock = std::make_unique<platform::SystemClock>();
  }
  if (_options.seed) {
    config.seed = *_options.seed;
  } else {
    config.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  config.device.platform = _options.platform;
  config.device.language = DeviceLanguage(_options);
  config.device.screenWidth = _options.width;
  config.device.screenHeight = _options.height;
  config.device.dataFolder = dataDir;

  const bool needsPictures = !_options.screenshot.empty() || !_options.script.empty();
  if (!_options.headless) {
    SkipSessionBusLaunch();
    config.renderer =
        platform::SdlRenderBackend::CreateForWindow("Glyphora", _options.width, _options.height, _options.renderer);
    if (!config.renderer) {
      platform::LogError("no window could be opened; run with --headless where there is no display");
      return nullptr;
    }
    config.input = std::make_unique<platform::SdlInputSource>();
    // Only a player at a desktop gets the mail program, store page and picture viewer; headless
    // runs (tests, scripts) log the address instead of starting programs.
    _urlOpener = std::make_unique<platform::UrlOpenerXdg>();
    _clipboard = std::make_unique<platform::SdlClipboard>();
    platform::SetUrlOpener(_urlOpener.get());
  } else if (needsPictures) {
    config.renderer = platform::SdlRenderBackend::CreateOffscreen(_options.width, _options.height);
    config.input = std::make_unique<platform::QueuedInputSource>();
  } else {
    config.renderer = std::make_unique<platform::NullRenderBackend>(_options.width, _options.height);
    config.input = std::make_unique<platform::QueuedInputSource>();
  }
  // Headless runs play through OpenAL's silent null device (unless a driver is chosen).
  if (_options.headless) ::setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0);
  config.audio = platform::OpenAlAudioOutput::Create();
  if (!config.audio) config.audio = std::make_unique<platform::NullAudioOutput>();

  auto engine = std::make_unique<engine::Engine>(std::move(config));
  platform::LogInfo("data folder: " + dataDir.string());
  RegisterGameComponents(*engine);
  SetUpAnalytics(dataDir);
  // The bot plays on a copy and must never overwrite the player's server copy.
  if (_options.autoplayGames == 0) SetUpCloudSave(*engine, dataDir);
  return engine;
}

int GameHost::Run() {
  // A scene that is not there would run on an empty screen: refused before anything is opened.
  const SceneCatalog scenes(AssetRoot());
  if (_options.autoplayGames == 0 && !scenes.Contains(_options.scene)) {
    std::cerr << "glyphora: " << scenes.UnknownSceneMessage(_options.scene) << "\n";
    return kExitUsage;
  }
  std::unique_ptr<engine::Engine> engine = MakeEngine();
  if (!engine) {
    // Refused (the data folder is in use): a signal that closed its message says so.
    const int signalNumber = platform::TerminationSignals::LastSignal();
    return signalNumber != 0 ? 128 + signalNumber : 1;
  }
  if (_options.autoplayGames > 0) {
    // Thousands of games would bury the summary under the game's diagnostic lines.
    platform::SetLogEcho(false);
    engine->SetRenderingEnabled(false);
    return RunGameAutoplay(*engine, _options.autoplayGames, std::cout);
  }
  WatchTerminationSignals(*engine);
  const int status = RunScene(*engine);
  const bool stored = StoreBeforeExit(*engine);
  // A run ended by a signal says so in its exit status, as the shell reports a killed program.
  const int signalNumber = platform::TerminationSignals::LastSignal();
  if (signalNumber != 0) return 128 + signalNumber;
  return stored ? status : kExitNotStored;
}

void GameHost::WatchTerminationSignals(engine::Engine& engine) {
  // After the engine is made, so this handler replaces the one the media library put in.
  platform::TerminationSignals::Install();
  engine::SceneObject& watcher = engine.CreateObject("TerminationWatcher");
  engine.DontDestroyOnLoad(watcher);
  watcher.AddComponent<TerminationWatcher>();
}

int GameHost::RunScene(engine::Engine& engine) {
  engine.LoadScene(_options.scene);
  engine.Tick(kFixedFrame);
  if (!_options.script.empty()) return RunScript(engine);
  if (!_options.screenshot.empty()) return TakeScreenshot(engine);
  if (_options.headless) {
    engine.RunSeconds(kSettleSeconds, kFixedFrame);
    std::cout << "headless run of " << kSettleSeconds << " s finished; use --script, --screenshot or --autoplay\n";
    return 0;
  }
  return RunWindowLoop(engine);
}

bool GameHost::StoreBeforeExit(engine::Engine& engine) {
  // Every way the game ends (window closed, a signal, the quit dialog, the end of a script)
  // comes here once, while the store is still open: the components store what they store when
  // the application pauses (the undo history and the player record).
  platform::TerminationSignals::HoldForExit();
  platform::LogInfo("the game ends: storing the unfinished game");
  engine.SetPaused(true);
  // A store another program keeps locked holds the session in memory: wait for it a while.
  if (_store == nullptr || _store->FinishPendingWrites()) return true;
  platform::LogError("the game ends without storing this session's progress (exit status " +
                     std::to_string(kExitNotStored) + ")");
  return false;
}

int GameHost::RunWindowLoop(engine::Engine& engine) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
  // Woken promptly by its timers on a busy machine, the loop keeps its frames on time.
  if (platform::ShortTimeSlice::Request(kFrameTimeSlice)) platform::LogInfo("frame loop: short time slices asked for");
  engine::FrameLoop loop(engine);
  // While something moves, frames are due one period apart. Each frame is drawn ahead, for the
  // time it is due, and shown when it is due, before the next one is drawn: pictures follow
  // evenly however long each took to draw.
  Clock::time_point due = Clock::now();
  while (!engine.QuitRequested()) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(loop.FramePeriod()));
    const double wait = loop.DrawFrame(seconds(due + period));
    if (wait > 0) {
      // Nothing moves: show what there is, then sleep until input arrives or the next timer is due.
      loop.Present();
      engine.WaitForInput(wait);
      due = Clock::now();
      continue;
    }
    due += period;
    if (due < Clock::now() - period) due = Clock::now();
    std::this_thread::sleep_until(due);
    loop.Present();
  }
  return 0;
}

int GameHost::RunScript(engine::Engine& engine) {
  std::ifstream script(_options.script);
  if (!script) {
    std::cerr << "glyphora: cannot read script " << _options.script << "\n";
    return 2;
  }
  engine::ScriptHooks hooks;
  hooks.events = [&engine] { return GameEventsJson(engine); };
  engine::ScriptDriver driver(engine, hooks, std::cout, kFixedFrame);
  return driver.Run(script, _options.script.string());
}

int GameHost::TakeScreenshot(engine::Engine& engine) {
  engine.RunSeconds(kSettleSeconds, kFixedFrame);
  if (!engine.SaveScreenshot(_options.screenshot)) return 1;
  std::cout << "screenshot written to " << _options.screenshot.string() << "\n";
  return 0;
}

}  // namespace glyphora
