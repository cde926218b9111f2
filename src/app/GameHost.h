#pragma once
#include <memory>

#include "app/CommandLine.h"
#include "platform/lock/DataFolderLock.h"
#include "platform/Clock.h"

namespace engine {
class Engine;
}
namespace platform {
class AnalyticsSink;
class GamesService;
class UrlOpener;
class Clipboard;
class HttpClient;
class SocialSdk;
class SqlitePreferenceStore;
}  // namespace platform

namespace glyphora {

class CloudSaveExchange;

// Puts the game together for the desktop: picks the backends for the options (window or
// headless, sound card or silence, the SQLite store in the data folder, the real or a fixed
// date), registers every component type, loads the first scene and runs the frame loop, a
// scenario script, a screenshot or the autoplay bot.
class GameHost {
 public:
  explicit GameHost(CommandLine options);
  ~GameHost();
  int Run();

 private:
  // The built asset folder: --assets, else the one found beside the program.
  std::filesystem::path AssetRoot() const;
  std::unique_ptr<engine::Engine> MakeEngine();
  // The first scene, then the window loop, a scenario script, a screenshot or a short headless
  // run; returns the exit status.
  int RunScene(engine::Engine& engine);
  void WatchTerminationSignals(engine::Engine& engine);
  // The one end path: stores what the pause path stores, with further ending signals held, and
  // waits a bounded time for a locked store to take it. False when it could not be stored.
  bool StoreBeforeExit(engine::Engine& engine);
  int RunWindowLoop(engine::Engine& engine);
  int RunScript(engine::Engine& engine);
  int TakeScreenshot(engine::Engine& engine);
  // The HTTP client, the local games service and the cloud save exchange, polled by a surviving
  // scene object once per frame.
  // The desktop analytics services (events as JSON lines in the data folder), the social SDK that
  // reports app activations to them, and the senders of the play scene's events.
  void SetUpAnalytics(const std::filesystem::path& dataDir);
  void SetUpCloudSave(engine::Engine& engine, const std::filesystem::path& dataDir);

  CommandLine _options;
  // Held for the whole run: a second instance on the same data folder ends without writing.
  std::unique_ptr<platform::DataFolderLock> _dataLock;
  // The engine's store (owned by it), for the bounded wait at the end.
  platform::SqlitePreferenceStore* _store = nullptr;
  // Outlive the engine: its objects may still save while they are destroyed.
  std::unique_ptr<platform::HttpClient> _http;
  std::unique_ptr<platform::GamesService> _games;
  platform::SystemClock _cloudClock;
  std::unique_ptr<CloudSaveExchange> _cloudSave;
  std::unique_ptr<platform::AnalyticsSink> _analytics;
  std::unique_ptr<platform::SocialSdk> _socialSdk;
  std::unique_ptr<platform::UrlOpener> _urlOpener;
  std::unique_ptr<platform::Clipboard> _clipboard;
};

}  // namespace glyphora
