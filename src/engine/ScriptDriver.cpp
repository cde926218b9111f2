/*
 * Turns each script line into calls on the engine and writes the answers to the output stream. Run
 * feeds lines to Execute, which splits a line into words, checks the argument count and hands over
 * to the method for that command. Input commands change the scene and then run frames of the fixed
 * `_frameTime`, so the next line sees their effect; queries such as dump, prefs and log only read
 * and run no frame. Two things outlast a command: `_quit`, which stops Run, and `_opener`, which
 * stays installed until it is replaced or the driver goes.
 */
#include "engine/ScriptDriver.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/CanvasMapping.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/ScriptUrlOpener.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollView.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/components/Text.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Splits at any run of white space, so tabs, indentation and a trailing carriage return vanish and
// a blank line gives an empty list.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// std::stof throws when there is no number or it is out of range, and stops quietly at the first
// character it can't use. Comparing `used` with the length turns down "3px", though `value` has
// already been set to 3 by then.
bool ParseFloat(const std::string& text, float& value) {
  try {
    std::size_t used = 0;
    value = std::stof(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

nlohmann::json Vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Moves between the press and the release. With a frame after each event, a swipe takes 1 + 6 + 1
// = 8 frames.
constexpr int kSwipeSteps = 6;

}  // namespace

// The engine and the stream are kept by reference, so both must outlive the driver.
ScriptDriver::ScriptDriver(Engine& engine, ScriptHooks hooks, std::ostream& out, float frameTime)
    : _engine(engine), _hooks(std::move(hooks)), _out(out), _frameTime(frameTime) {}

// Defined here because the header only declares ScriptUrlOpener, and unique_ptr needs the full
// type to delete it.
ScriptDriver::~ScriptDriver() = default;

// Stops at the first failing line with 1. A quit, by the script or by the game, counts as success
// and gives 0.
int ScriptDriver::Run(std::istream& script, const std::string& name) {
  std::string line;
  int number = 0;
  // The game may end on its own (the quit dialog, the window closed, a signal): the rest of the
  // script is not run then.
  while (!_quit && !_engine.QuitRequested() && std::getline(script, line)) {
    // Blank lines and comments are counted too, so the reported number matches the script as an
    // editor shows it.
    ++number;
    std::string error;
    if (!Execute(line, error)) {
      platform::LogError(name + ":" + std::to_string(number) + ": " + error);
      // std::endl flushes, so a program reading the output gets each answer as soon as it is
      // written.
      _out << nlohmann::json{{"error", error}, {"line", number}, {"script", name}}.dump() << std::endl;
      return 1;
    }
  }
  return 0;
}

bool ScriptDriver::Execute(std::string_view line, std::string& error) {
  std::vector<std::string> words = Words(line);
  if (words.empty() || words[0].front() == '#') return true;
  // An object path may hold spaces ("BackgroundImage/Scroll View"): tap and dump take the rest
  // of the line.
  if ((words[0] == "tap" || words[0] == "dump") && words.size() > 2) {
    // The words are joined again with single spaces: "tap Menu/Scroll View" becomes "tap" and
    // "Menu/Scroll View". A run of several spaces inside a path therefore shrinks to one.
    for (std::size_t i = 2; i < words.size(); ++i) words[1] += " " + words[i];
    words.resize(2);
  }
  const std::string& command = words[0];
  // `count` leaves out the command word itself, so swipe with its 4 numbers needs 5 words. It sets
  // the error, so callers just return false.
  auto needs = [&](std::size_t count) {
    if (words.size() == count + 1) return true;
    error = "\"" + command + "\" takes " + std::to_string(count) + " argument(s)";
    return false;
  };
  if (command == "tap") return needs(1) && Tap(words[1], error);
  if (command == "key") return needs(1) && Key(words[1], error);
  if (command == "swipe") {
    if (!needs(4)) return false;
    float v[4];
    for (int i = 0; i < 4; ++i) {
      if (!ParseFloat(words[static_cast<std::size_t>(i) + 1], v[i])) {
        error = "swipe: \"" + words[static_cast<std::size_t>(i) + 1] + "\" is not a number";
        return false;
      }
    }
    return Swipe(v[0], v[1], v[2], v[3]);
  }
  if (command == "pointer") {
    float x = 0;
    float y = 0;
    if (!needs(3)) return false;
    if (!ParseFloat(words[2], x) || !ParseFloat(words[3], y)) {
      error = "pointer: coordinates are not numbers";
      return false;
    }
    return Pointer(words[1], x, y, error);
  }
  if (command == "wait") {
    float seconds = 0;
    if (!needs(1)) return false;
    if (!ParseFloat(words[1], seconds) || seconds < 0) {
      error = "wait: \"" + words[1] + "\" is not a number of seconds";
      return false;
    }
    // Rounds to the nearest frame. At 1/60 s a frame, 0.5 s gives 30 frames, 0.01 s gives 1 (0.6 +
    // 0.5, cut) and 0.005 s gives none.
    RunFrames(static_cast<int>(seconds / _frameTime + 0.5f));
    return true;
  }
  if (command == "frames") {
    float frames = 0;
    if (!needs(1)) return false;
    if (!ParseFloat(words[1], frames) || frames < 0) {
      error = "frames: \"" + words[1] + "\" is not a count";
      return false;
    }
    // A fraction is cut off: "frames 2.9" runs 2.
    RunFrames(static_cast<int>(frames));
    return true;
  }
  if (command == "dump") {
    if (!needs(1)) return false;
    const std::string dump = Dump(words[1]);
    // Empty can only mean a missing object, since the JSON of a found one has at least its braces.
    if (dump.empty()) {
      error = "dump: no object at \"" + words[1] + "\"";
      return false;
    }
    _out << dump << std::endl;
    return true;
  }
  if (command == "prefs") {
    if (!needs(1)) return false;
    _out << Prefs(words[1]) << std::endl;
    return true;
  }
  if (command == "events") {
    // Without a hook the answer is an empty array, so the command still writes one line of JSON.
    _out << (_hooks.events ? _hooks.events() : std::string("[]")) << std::endl;
    return true;
  }
  if (command == "log") {
    // Log lines may carry bytes that are not UTF-8 (file names, server replies): replace them.
    _out << nlohmann::json(platform::LogLines()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    return true;
  }
  if (command == "screenshot") {
    if (!needs(1)) return false;
    if (!_engine.SaveScreenshot(words[1])) {
      error = "screenshot: could not write \"" + words[1] + "\"";
      return false;
    }
    return true;
  }
  if (command == "opener") {
    if (!needs(1)) return false;
    if (words[1] != "ok" && words[1] != "fail") {
      error = "opener: expected ok or fail, not \"" + words[1] + "\"";
      return false;
    }
    // The old opener must go before the new one is built. Otherwise the new one would remember the
    // old one as its predecessor and later put back a pointer to a deleted object.
    _opener.reset();
    _opener = std::make_unique<ScriptUrlOpener>(_out, words[1] == "ok");
    return true;
  }
  if (command == "quit") {
    // Only sets the flag; Run looks at it before it reads the next line.
    _quit = true;
    return true;
  }
  error = "unknown command \"" + command + "\"";
  return false;
}

void ScriptDriver::RunFrames(int count) {
  // A long wait ends early when the game quits meanwhile (the quit dialog, a signal).
  for (int i = 0; i < count && !_engine.QuitRequested(); ++i) _engine.RunFrames(1, _frameTime);
}

// Works in canvas units with the origin in the middle of the screen, narrowing the object's
// rectangle edge by edge, and converts only the final point to screen pixels.
std::optional<Vec2> ScriptDriver::PressPoint(const SceneObject& object) const {
  const CanvasMapping mapping = CanvasMapping::ForScreen(_engine.ScreenSize());
  const Vec2 centre = object.CanvasCenter();
  // A negative size would swap the edges and make the object look hidden, hence the absolute
  // values.
  const Vec2 half{std::fabs(object.CanvasSize().x) * 0.5f, std::fabs(object.CanvasSize().y) * 0.5f};
  // What shows of the object: its rectangle within the game's column, the screen's height and
  // every scroll view that clips it.
  const float screenHalfHeight = _engine.ScreenSize().y * 0.5f / mapping.scale;
  float left = std::max(centre.x - half.x, -Canvas::kWidth * 0.5f);
  float right = std::min(centre.x + half.x, Canvas::kWidth * 0.5f);
  float bottom = std::max(centre.y - half.y, -screenHalfHeight);
  float top = std::min(centre.y + half.y, screenHalfHeight);
  // Starts at the parent, so a scroll view is not clipped by itself. Nested scroll views each
  // narrow the rectangle further.
  for (const SceneObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
    if (o->GetComponent<ScrollView>() == nullptr) continue;
    const Vec2 c = o->CanvasCenter();
    const Vec2 h{std::fabs(o->CanvasSize().x) * 0.5f, std::fabs(o->CanvasSize().y) * 0.5f};
    left = std::max(left, c.x - h.x);
    right = std::min(right, c.x + h.x);
    bottom = std::max(bottom, c.y - h.y);
    top = std::min(top, c.y + h.y);
  }
  // Crossed edges mean that nothing is left. Edges that just meet still give a point.
  if (left > right || bottom > top) return std::nullopt;
  // The middle of what shows, not of the object: a button from -100 to 100 of which only 40 to 100
  // shows is pressed at 70.
  return mapping.ToScreen({(left + right) * 0.5f, (bottom + top) * 0.5f});
}

bool ScriptDriver::Reaches(const Button& button, Vec2 screenPoint) const {
  // The pointer's rule: the topmost target under the point gives the press to the nearest
  // enabled button at or above it.
  for (SceneObject* o = _engine.Events().TargetAt(screenPoint); o != nullptr; o = o->Parent()) {
    // A disabled button is passed over and the climb goes on. The first enabled one decides, even
    // when it isn't the button asked about.
    if (const Button* nearest = o->GetComponent<Button>(); nearest != nullptr && nearest->IsEnabled()) return nearest == &button;
  }
  return false;
}

// A missing object or one without a button fails the script, while a tap that can't act is only
// logged and the script goes on.
bool ScriptDriver::Tap(std::string_view path, std::string& error) {
  SceneObject* object = _engine.Find(path);
  if (object == nullptr) {
    error = "tap: no object at \"" + std::string(path) + "\"";
    return false;
  }
  Button* button = object->GetComponent<Button>();
  if (button == nullptr) {
    error = "tap: \"" + std::string(path) + "\" is not a button";
    return false;
  }
  // A tap lands where a player's press would, on the shown part of the button, and takes the
  // pointer's hit rule: a button under a panel's dim layer or off the screen does not act.
  const std::optional<Vec2> point = object->IsActiveInHierarchy() ? PressPoint(*object) : std::nullopt;
  if (object->IsActiveInHierarchy() && (!point || !Reaches(*button, *point))) {
    const SceneObject* cover = point ? _engine.Events().TargetAt(*point) : nullptr;
    platform::LogInfo("tap: \"" + std::string(path) + "\" is " + (cover != nullptr ? "covered by \"" + cover->Path() + "\"" : std::string("off the screen")) +
                      "; it did not act");
    // Runs the same single frame as a tap that acts, so the script's timing doesn't depend on the
    // outcome.
    _engine.RunFrames(1, _frameTime);
    return true;
  }
  // A press of an inactive or disabled button does nothing, as for a player.
  if (!button->Press()) platform::LogInfo("tap: \"" + std::string(path) + "\" did not act (inactive or disabled)");
  _engine.RunFrames(1, _frameTime);
  return true;
}

bool ScriptDriver::Key(std::string_view name, std::string& error) {
  using platform::Key;
  static const std::pair<const char*, Key> kKeys[] = {
      {"Up", Key::Up}, {"Down", Key::Down}, {"Left", Key::Left}, {"Right", Key::Right}, {"Back", Key::Back}};
  // Names must match exactly, upper and lower case included.
  for (const auto& [keyName, key] : kKeys) {
    if (name != keyName) continue;
    platform::InputEvent down;
    down.type = platform::InputEvent::Type::KeyDown;
    down.key = key;
    _engine.PushInput(down);
    // A frame between the two events lets the game see the key held before it is released.
    _engine.RunFrames(1, _frameTime);
    platform::InputEvent up = down;
    up.type = platform::InputEvent::Type::KeyUp;
    _engine.PushInput(up);
    _engine.RunFrames(1, _frameTime);
    return true;
  }
  error = "key: unknown key \"" + std::string(name) + "\"";
  return false;
}

bool ScriptDriver::Swipe(float x0, float y0, float x1, float y1) {
  using Type = platform::InputEvent::Type;
  platform::InputEvent event;
  event.type = Type::PointerDown;
  event.x = x0;
  event.y = y0;
  _engine.PushInput(event);
  _engine.RunFrames(1, _frameTime);
  for (int i = 1; i <= kSwipeSteps; ++i) {
    // Runs from 1/6 to 1, so a swipe from x 0 to 60 moves to 10, 20 and on to 60, the end point
    // itself.
    const float t = static_cast<float>(i) / kSwipeSteps;
    event.type = Type::PointerMove;
    event.x = x0 + (x1 - x0) * t;
    event.y = y0 + (y1 - y0) * t;
    _engine.PushInput(event);
    _engine.RunFrames(1, _frameTime);
  }
  // The release keeps the position of the last move.
  event.type = Type::PointerUp;
  _engine.PushInput(event);
  _engine.RunFrames(1, _frameTime);
  return true;
}

// Sends a single event, so after "down" the pointer stays pressed through the following lines,
// such as a wait, until an "up".
bool ScriptDriver::Pointer(std::string_view action, float x, float y, std::string& error) {
  platform::InputEvent event;
  if (action == "down") {
    event.type = platform::InputEvent::Type::PointerDown;
  } else if (action == "up") {
    event.type = platform::InputEvent::Type::PointerUp;
  } else if (action == "move") {
    event.type = platform::InputEvent::Type::PointerMove;
  } else {
    error = "pointer: expected down, up or move, not \"" + std::string(action) + "\"";
    return false;
  }
  event.x = x;
  event.y = y;
  _engine.PushInput(event);
  _engine.RunFrames(1, _frameTime);
  return true;
}

std::string ScriptDriver::Dump(std::string_view path) const {
  const SceneObject* object = _engine.Find(path);
  if (object == nullptr) return {};
  nlohmann::json dump;
  dump["name"] = object->Name();
  dump["active"] = object->IsActiveSelf();
  dump["activeInHierarchy"] = object->IsActiveInHierarchy();
  dump["position"] = Vec(object->LocalPosition());
  dump["layout"] = nlohmann::json::array({object->LayoutPosition().x, object->LayoutPosition().y});
  dump["scale"] = Vec(object->LocalScale());
  const Text* text = object->GetComponent<Text>();
  // Null marks an object without a label, as distinct from a label whose text is empty.
  dump["text"] = text != nullptr ? nlohmann::json(text->GetText()) : nlohmann::json();
  // Stays null unless a component has a bank index of 0 or more. A sprite is asked first, and the
  // image only when the sprite gives none.
  nlohmann::json picture;
  if (const auto* sprite = object->GetComponent<SpriteRenderer>(); sprite != nullptr && sprite->BankIndex() >= 0) {
    picture = sprite->BankIndex();
  } else if (const auto* image = object->GetComponent<Image>(); image != nullptr && image->BankIndex() >= 0) {
    picture = image->BankIndex();
  }
  dump["picture"] = picture;
  const Button* button = object->GetComponent<Button>();
  dump["enabled"] = button != nullptr ? nlohmann::json(button->IsInteractable()) : nlohmann::json();
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : object->Children()) {
    // Children waiting to be destroyed are still in the list, but the script should no longer see
    // them.
    if (!child->IsDestroyPending()) children.push_back(child->Name());
  }
  dump["children"] = children;
  // Bytes that are not UTF-8 are replaced, since dump would otherwise throw on them.
  return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ScriptDriver::Prefs(std::string_view key) const {
  const platform::PreferenceStore& store = _engine.Preferences();
  if (!store.HasKey(key)) return "null";
  // The store has no type query: a text key answers GetString with its value, an int key with
  // the default, so two different defaults tell the two apart.
  const std::string a = store.GetString(key, "\x01");
  const std::string b = store.GetString(key, "\x02");
  // A stored text 7 prints as "7" in quotes, a stored int 7 as a bare 7.
  if (a == b) return nlohmann::json(a).dump();
  return nlohmann::json(store.GetInt(key, 0)).dump();
}

}  // namespace engine
