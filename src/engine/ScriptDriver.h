#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class Engine;

// What a script may ask of the game beyond the scene itself.
struct ScriptHooks {
  std::function<std::string()> events;  // the analytics events sent so far, as a JSON array
};

// Runs a scenario, one command a line, against the real scene:
//   tap PATH | key Up|Down|Left|Right|Back | swipe X0 Y0 X1 Y1 | pointer down|up X Y
//   wait SECONDS | frames N | dump PATH | prefs KEY | events | log | screenshot FILE | quit
// Results are written to `out` as one JSON line each. Blank lines and lines starting with '#'
// are skipped. An unknown command or a bad path ends the run with the line number reported.
class ScriptDriver {
 public:
  ScriptDriver(Engine& engine, ScriptHooks hooks, std::ostream& out, float frameTime = 1.0f / 60.0f);

  // 0 when every line ran, 1 at the first failing line.
  int Run(std::istream& script, const std::string& name);
  // One command; on failure returns false and sets `error`.
  bool Execute(std::string_view line, std::string& error);
  bool Quit() const { return _quit; }

  // The JSON of `dump PATH`, or an empty text when the path is missing.
  std::string Dump(std::string_view path) const;

 private:
  // `count` frames, fewer when the game has been asked to quit.
  void RunFrames(int count);
  bool Tap(std::string_view path, std::string& error);
  bool Key(std::string_view name, std::string& error);
  bool Swipe(float x0, float y0, float x1, float y1);
  bool Pointer(std::string_view action, float x, float y, std::string& error);
  std::string Prefs(std::string_view key) const;

  Engine& _engine;
  ScriptHooks _hooks;
  std::ostream& _out;
  float _frameTime;
  bool _quit = false;
};

}  // namespace engine
