#pragma once
#include <memory>
#include <sstream>
#include <string>

#include "platform/Clock.h"

namespace engine {
class Engine;
class FrameLoop;
class ScriptDriver;
}  // namespace engine
namespace platform {
class AnalyticsSink;
class GamesService;
class HttpClient;
class ShareService;
class UrlOpener;
class WebCanvas;
class WebClipboard;
class WebInputSource;
}  // namespace platform

namespace glyphora {

class CloudSaveExchange;

// Puts the game together in the browser: the canvas drawn with SDL's WebGL renderer at the
// device's pixel ratio, the store in the page's local storage and the games service's files in
// the persisted data folder, fetch for the game-data server of the page's own origin (cloud copy,
// leaderboards), the page's share, clipboard and URL functions. The page drives it: one frame
// per animation frame, pause when hidden, the back gesture.
class WebHost {
 public:
  // `dataDir` is the persisted folder, `assetDir` the packed assets, `origin` the page's address,
  // `supportAddress` where the settings' help button mails (none when empty).
  WebHost(std::string dataDir, std::string assetDir, std::string origin, std::string supportAddress);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // False (logged) when no canvas could be drawn on.
  bool Start();
  // One animation frame of the page: the canvas fitted to the page, then one iteration of the
  // game's frame loop unless it sleeps.
  void Frame();
  // The page became hidden (true) or visible (false); the game saves as on a phone's pause.
  void SetPaused(bool paused);
  void Back();
  // One scenario command on the running game (`tap PATH`, `dump PATH`, `prefs KEY`, `key Back`,
  // ...): its JSON lines, or {"error": ...}. Frames it asks for run at once, at 60 a second.
  std::string Command(const std::string& line);

  // Runs a scenario script against a fresh game of its own (memory store, off-screen drawing)
  // with the desktop program's options (`--seed`, `--date`, `--lang`, `--size`, `--scene`), and
  // returns its JSON lines; the player's game and store are left alone.
  static std::string RunScript(const std::string& script, const std::string& arguments, const std::string& assetDir);

 private:
  void SetUpServices(engine::Engine& engine);
  // Copies the data folder to the browser's storage when the signed-in player changed.
  void PersistNewIdentity();

  std::string _dataDir;
  std::string _assetDir;
  std::string _origin;
  std::string _supportAddress;
  std::unique_ptr<platform::HttpClient> _http;
  std::unique_ptr<platform::GamesService> _games;
  platform::SystemClock _cloudClock;
  std::unique_ptr<CloudSaveExchange> _cloudSave;
  std::unique_ptr<platform::AnalyticsSink> _analytics;
  std::unique_ptr<platform::UrlOpener> _urlOpener;
  std::unique_ptr<platform::ShareService> _share;
  std::unique_ptr<platform::WebClipboard> _clipboard;
  platform::WebInputSource* _input = nullptr;  // owned by the engine
  std::unique_ptr<platform::WebCanvas> _canvas;
  std::unique_ptr<engine::Engine> _engine;
  std::unique_ptr<engine::FrameLoop> _loop;
  double _sleepUntil = 0;  // seconds on the page's clock
  std::string _persistedUserId;
  std::ostringstream _commandOut;
  std::unique_ptr<engine::ScriptDriver> _commands;
};

}  // namespace glyphora
