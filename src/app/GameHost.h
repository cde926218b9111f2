#pragma once
#include <memory>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace glyphora {

// Puts the game together for the desktop: picks the backends for the options (window or
// headless, sound card or silence, the SQLite store in the data folder, the real or a fixed
// date), registers every component type, loads the first scene and runs the frame loop, a
// scenario script, a screenshot or the autoplay bot.
class GameHost {
 public:
  explicit GameHost(CommandLine options) : _options(std::move(options)) {}
  int Run();

 private:
  std::unique_ptr<engine::Engine> MakeEngine();
  int RunWindowLoop(engine::Engine& engine);
  int RunScript(engine::Engine& engine);
  int TakeScreenshot(engine::Engine& engine);

  CommandLine _options;
};

}  // namespace glyphora
