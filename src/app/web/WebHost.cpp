#include "app/web/WebHost.h"

#include <emscripten.h>

#include <chrono>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include <stdlib.h>

#include "analytics/AnalyticsServices.h"
#include "analytics/GameAnalytics.h"
#include "app/CommandLine.h"
#include "app/GameComponents.h"
#include "data/CloudSaveDriver.h"
#include "data/CloudSaveExchange.h"
#include "data/Constants_Glyphora.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/ScriptDriver.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "platform/games/LocalGamesService.h"
#include "platform/headless/NullRenderBackend.h"
#include "platform/headless/QueuedInputSource.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/WebClipboard.h"
#include "platform/web/WebPreferenceStore.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebInputSource.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebShareService.h"
#include "platform/web/WebUrlOpener.h"
#include "ui/settings/SettingUIController.h"

namespace glyphora {
namespace {

constexpr float kScriptFrame = 1.0f / 60.0f;
// The preference store's entry in the page's local storage.
constexpr const char* kStoreKey = "glyphora-prefs";
// Analytics events of a page session stay in memory: the persisted folder is copied to the
// browser's storage on every commit and must not grow with them.
constexpr const char* kAnalyticsDir = "/tmp/glyphora-analytics";

// The browser's own tag: SDL's list of locales keeps a tag's language and last subtag only, so
// "zh-Hans-HK" (Chinese in simplified script, in Hong Kong) would read as "zh-HK".
std::string DeviceLanguage() {
  const std::string language = platform::WebPage::Language();
  return language.empty() ? std::string("en") : language;
}

// Android when the browser says so (the phone's back gesture, the Android share buttons); every
// other browser counts as the desktop form.
platform::PlatformKind PlatformOf(const std::string& userAgent) {
  if (userAgent.find("Android") != std::string::npos) return platform::PlatformKind::Android;
  if (userAgent.find("iPhone") != std::string::npos || userAgent.find("iPad") != std::string::npos) {
    return platform::PlatformKind::IPhone;
  }
  return platform::PlatformKind::Desktop;
}

}  // namespace

WebHost::WebHost(std::string dataDir, std::string assetDir, std::string origin, std::string supportAddress)
    : _dataDir(std::move(dataDir)),
      _assetDir(std::move(assetDir)),
      _origin(std::move(origin)),
      _supportAddress(std::move(supportAddress)) {}

WebHost::~WebHost() {
  _commands.reset();
  _loop.reset();
  _engine.reset();
  if (GameAnalytics::Sink() == _analytics.get()) GameAnalytics::SetSink(nullptr);
  if (CloudSaveExchange::GetSharedInstance() == _cloudSave.get()) CloudSaveExchange::SetSharedInstance(nullptr);
  if (platform::CurrentUrlOpener() == _urlOpener.get()) platform::SetUrlOpener(nullptr);
  platform::SetShareService(nullptr);
  SetPanelServices(nullptr, nullptr);
}

bool WebHost::Start() {
  engine::EngineConfig config;
  config.assetRoot = _assetDir;
  config.preferences = std::make_unique<platform::WebPreferenceStore>(platform::WebPage::LocalStorage(kStoreKey));
  config.clock = std::make_unique<platform::SystemClock>();
  config.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::string userAgent = platform::WebPage::UserAgent();
  config.device.platform = PlatformOf(userAgent);
  config.device.language = DeviceLanguage();
  config.device.model = "Browser";
  config.device.operatingSystem = userAgent;
  config.device.dataFolder = _dataDir;
  const float ratio = platform::WebPage::PixelRatio();
  config.device.screenWidth = static_cast<int>(static_cast<float>(platform::WebPage::CssWidth()) * ratio);
  config.device.screenHeight = static_cast<int>(static_cast<float>(platform::WebPage::CssHeight()) * ratio);
  auto window = platform::WebCanvas::OpenRenderer(config.device.screenWidth, config.device.screenHeight);
  if (!window) {
    platform::LogError("web: the canvas could not be drawn on");
    return false;
  }
  _canvas = std::make_unique<platform::WebCanvas>(*window);
  _canvas->Fit();
  config.renderer = std::move(window);
  auto input = std::make_unique<platform::WebInputSource>();
  _input = input.get();
  config.input = std::move(input);
  config.audio = platform::OpenAlAudioOutput::Create();
  if (!config.audio) config.audio = std::make_unique<platform::NullAudioOutput>();

  _engine = std::make_unique<engine::Engine>(std::move(config));
  RegisterGameComponents(*_engine);
  SetUpServices(*_engine);
  _engine->LoadScene("LogoScene");
  _loop = std::make_unique<engine::FrameLoop>(*_engine);
  return true;
}

void WebHost::SetUpServices(engine::Engine& engine) {
  InstallAnalyticsServices();
  _analytics = std::make_unique<platform::JsonLinesAnalyticsSink>(kAnalyticsDir);
  GameAnalytics::SetSink(_analytics.get());
  _urlOpener = std::make_unique<platform::WebUrlOpener>();
  platform::SetUrlOpener(_urlOpener.get());
  _share = std::make_unique<platform::WebShareService>();
  platform::SetShareService(_share.get());
  // The game-data server is the one that served the page.
  Constants_Glyphora::_gameDataServerUrl = _origin + "/live";
  Constants_Glyphora::_settingsHostUrl = _origin;
  _http = std::make_unique<platform::FetchHttpClient>();
  auto games = std::make_unique<platform::LocalGamesService>(_dataDir);
  // The leaderboards live on the same server as the cloud copy of the record.
  games->UseLeaderboardServer(*_http, Constants_Glyphora::HostOfUrl(Constants_Glyphora::_gameDataServerUrl),
                              std::string(Constants_Glyphora::_gameDataServerAppKey));
  _games = std::move(games);
  _cloudSave = std::make_unique<CloudSaveExchange>(*_http, *_games, _cloudClock);
  CloudSaveExchange::SetSharedInstance(_cloudSave.get());
  engine::SceneObject& pump = engine.CreateObject("CloudSave");
  engine.DontDestroyOnLoad(pump);
  pump.AddComponent<CloudSaveDriver>().Bind(_http.get(), _cloudSave.get());
  SettingUIController::SetSupportAddress(_supportAddress);
  _clipboard = std::make_unique<platform::WebClipboard>();
  SetPanelServices(_games.get(), _clipboard.get());
  platform::LogInfo("game-data server: " + Constants_Glyphora::_gameDataServerUrl);
}

void WebHost::Frame() {
  if (!_engine) return;
  const bool resized = _canvas->Fit();
  const double now = emscripten_get_now() / 1000.0;
  // While nothing moves the game sleeps until input arrives or its next timer is due; the page's
  // animation frames then cost a few checks.
  if (!resized && now < _sleepUntil && !_input->HasInput() && !_clipboard->HasAnswers()) return;
  _clipboard->Update();
  const double wait = _loop->RunFrame(now);
  _sleepUntil = wait > 0 ? now + wait : 0;
  PersistNewIdentity();
}

void WebHost::PersistNewIdentity() {
  // The games service's files (player id and secret) reach the browser's storage as soon as
  // they change (the first sign-in, a transfer code taken over), not only when the page hides:
  // the record the store keeps at once belongs to that identity.
  const std::string userId = _games->LocalUserId();
  if (userId == _persistedUserId) return;
  _persistedUserId = userId;
  platform::WebPage::PersistDataFolder();
}

void WebHost::SetPaused(bool paused) {
  if (!_engine || !_input->PushPaused(paused)) return;
  // The page gets no more frames while hidden: the game's pause (saving) runs now.
  _engine->SetPaused(paused);
  // Files the game wrote beside the store (the games service's player id) go along.
  if (paused) platform::WebPage::PersistDataFolder();
  _sleepUntil = 0;
}

void WebHost::Back() {
  if (_input != nullptr) _input->PushBack();
}

std::string WebHost::Command(const std::string& line) {
  if (!_engine) return "{\"error\":\"no game\"}\n";
  if (!_commands) {
    engine::ScriptHooks hooks;
    hooks.events = [this] { return GameEventsJson(*_engine); };
    _commands = std::make_unique<engine::ScriptDriver>(*_engine, hooks, _commandOut, kScriptFrame);
  }
  _commandOut.str({});
  std::string error;
  if (!_commands->Execute(line, error)) return nlohmann::json{{"error", error}}.dump() + "\n";
  _sleepUntil = 0;
  return _commandOut.str();
}

std::string WebHost::RunScript(const std::string& script, const std::string& arguments, const std::string& assetDir) {
  std::istringstream words(arguments);
  std::vector<std::string> args;
  for (std::string word; words >> word;) args.push_back(word);
  CommandLine options;
  std::string error;
  if (!CommandLine::Parse(args, options, error)) return "{\"error\":\"" + error + "\"}\n";

  engine::EngineConfig config;
  config.assetRoot = assetDir;
  config.preferences = std::make_unique<platform::MemoryPreferenceStore>();
  if (options.date) {
    config.clock = std::make_unique<platform::FixedClock>(*options.date);
  } else {
    config.clock = std::make_unique<platform::SystemClock>();
  }
  config.seed = options.seed ? *options.seed : 1;
  config.device.platform = options.platform;
  config.device.language = options.language ? *options.language : DeviceLanguage();
  config.device.screenWidth = options.width;
  config.device.screenHeight = options.height;
  config.renderer = platform::SdlRenderBackend::CreateOffscreen(options.width, options.height);
  if (!config.renderer) config.renderer = std::make_unique<platform::NullRenderBackend>(options.width, options.height);
  config.input = std::make_unique<platform::QueuedInputSource>();
  config.audio = std::make_unique<platform::NullAudioOutput>();
  engine::Engine engine(std::move(config));
  RegisterGameComponents(engine);
  InstallAnalyticsServices();
  platform::JsonLinesAnalyticsSink analytics(kAnalyticsDir);
  GameAnalytics::SetSink(&analytics);
  engine.LoadScene(options.scene);
  engine.Tick(kScriptFrame);
  std::ostringstream out;
  engine::ScriptHooks hooks;
  hooks.events = [&engine] { return GameEventsJson(engine); };
  engine::ScriptDriver driver(engine, hooks, out, kScriptFrame);
  std::istringstream lines(script);
  driver.Run(lines, "script");
  GameAnalytics::SetSink(nullptr);
  return out.str();
}

}  // namespace glyphora
