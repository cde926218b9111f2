#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class Button;
class Engine;
class SceneObject;
class ScriptUrlOpener;

// What a script may ask of the game beyond the scene itself.
struct ScriptHooks {
  std::function<std::string()> events;  // the analytics events sent so far, as a JSON array
};

// Runs a scenario, one command a line, against the real scene:
//   tap PATH (pressed where it shows, as a pointer would: nothing happens when it is covered
//             or off the screen) | key Up|Down|Left|Right|Back | swipe X0 Y0 X1 Y1 | pointer down|up X Y
//   wait SECONDS | frames N | dump PATH | prefs KEY | events | log | screenshot FILE | quit
//   opener ok|fail   (from then on the URLs the game opens are written out, and opening them
//                     succeeds or fails as chosen)
// Results are written to `out` as one JSON line each. Blank lines and lines starting with '#'
// are skipped. An unknown command or a bad path ends the run with the line number reported.
class ScriptDriver {
 public:
  ScriptDriver(Engine& engine, ScriptHooks hooks, std::ostream& out, float frameTime = 1.0f / 60.0f);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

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
  // The screen point a player would press on `object`: the centre of its part that shows (in
  // the game's column and on the screen); none when no part of it shows.
  std::optional<Vec2> PressPoint(const SceneObject& object) const;
  // Whether a pointer press at `screenPoint` goes to `button`.
  bool Reaches(const Button& button, Vec2 screenPoint) const;
  bool Key(std::string_view name, std::string& error);
  bool Swipe(float x0, float y0, float x1, float y1);
  bool Pointer(std::string_view action, float x, float y, std::string& error);
  std::string Prefs(std::string_view key) const;

  Engine& _engine;
  ScriptHooks _hooks;
  std::ostream& _out;
  float _frameTime;
  bool _quit = false;
  std::unique_ptr<ScriptUrlOpener> _opener;
};

}  // namespace engine
