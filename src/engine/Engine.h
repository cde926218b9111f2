#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/TweenScheduler.h"
#include "platform/AudioOutput.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/InputEvent.h"
#include "platform/PreferenceStore.h"
#include "platform/RandomSource.h"
#include "platform/RenderBackend.h"

namespace engine {

class EventSystem;
class SceneRenderer;

// What the engine runs on. Anything left empty gets a harmless stand-in (memory store, fixed
// clock at 2026-06-15, no audio, no drawing).
struct EngineConfig {
  std::filesystem::path assetRoot;
  std::unique_ptr<platform::RenderBackend> renderer;
  std::unique_ptr<platform::AudioOutput> audio;
  std::unique_ptr<platform::PreferenceStore> preferences;
  std::unique_ptr<platform::Clock> clock;
  std::unique_ptr<platform::InputSource> input;
  platform::DeviceInfo device;
  std::uint64_t seed = 1;
};

// A scene-load request that completes on a later frame.
struct SceneLoadOperation {
  std::string scene;
  bool isDone = false;
  int framesLeft = 1;
};

// The scene layer: one instance owns the scene tree, the clock, the schedulers, input, the
// camera, the resources and the platform services. Components reach it through Engine::Get().
class Engine {
 public:
  explicit Engine(EngineConfig config);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Get();
  static bool HasCurrent();
  // Something may have become startable (a component added or enabled, an object activated or
  // attached): the next frame looks for components to start. Without it the frame skips that walk.
  static void NoteStartPending();

  // --- scene tree
  SceneObject& Root() { return *_root; }
  // "Root/Child/..." from the top of the scene; null when missing.
  SceneObject* Find(std::string_view path) const;
  // A new empty object under `parent` (null = scene root).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A copy of `original` and its children under `parent`; OnCreated runs on every copy.
  SceneObject& Clone(const SceneObject& original, SceneObject* parent);
  // An object tree built from a template resource ("Prefabs/Effects/Fireworks"); null if missing.
  SceneObject* Instantiate(std::string_view templatePath, SceneObject* parent = nullptr);
  // Adopts a built tree: attaches it and calls OnCreated on its components.
  SceneObject& Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent);
  // Destroys at the end of the frame; the object is skipped from then on.
  void Destroy(SceneObject& object);
  void DestroyImmediate(SceneObject& object);
  void DontDestroyOnLoad(SceneObject& object);

  // --- scenes
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(std::string name, SceneBuilder builder);
  // Loads at the start of the next frame: every object not marked to survive is destroyed.
  void LoadScene(std::string name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string name);
  const std::string& ActiveScene() const { return _activeScene; }

  // --- the frame
  // One whole frame: DrawFrame, then PresentFrame.
  void Tick(float unscaledDeltaTime);
  // A frame up to its picture: input, updates, routines, tweens and the drawing (when the
  // picture changed), which PresentFrame then shows.
  void DrawFrame(float unscaledDeltaTime);
  // Shows the picture the last DrawFrame drew, once; nothing when it drew none.
  void PresentFrame();
  void RunFrames(int count, float frameTime);
  void RunSeconds(float seconds, float frameTime);
  void PushInput(const platform::InputEvent& event);
  void SetPaused(bool paused);
  // Whether the last frame drew a picture.
  bool LastFrameDrawn() const { return _lastFrameDrawn; }
  bool QuitRequested() const { return _quitRequested; }
  void RequestQuit() { _quitRequested = true; }
  void SetRenderingEnabled(bool enabled) { _renderingEnabled = enabled; }
  // The next frame draws even if it looks like the last one (the window lost its picture).
  void RequestRedraw() { _redrawRequested = true; }
  // How long the loop may sleep before the next frame, at most `longest` seconds: 0 while
  // anything moves, animates, waits for the next frame or changed the picture last frame;
  // kAmbientPeriod while only backdrop animations run (AmbientOnly); otherwise until the
  // earliest timed routine is due.
  double IdleTime(double longest);
  // Whether the last IdleTime was set by backdrop animations alone: the frame after the sleep
  // then moves them on by the whole time slept.
  bool AmbientOnly() const { return _ambientOnly; }
  // Seconds between frames while only backdrop animations run.
  static constexpr double kAmbientPeriod = 1.0 / 30;
  // Moves the clocks on by `seconds` without running a frame (the loop slept meanwhile).
  void SkipTime(double seconds);
  // Sleeps until input may be waiting or `seconds` have passed.
  void WaitForInput(double seconds);

  // --- services
  Time& GetTime() { return _time; }
  RoutineScheduler& Routines() { return _routines; }
  TweenScheduler& Tweens() { return _tweens; }
  Input& GetInput() { return _input; }
  Camera& MainCamera() { return _camera; }
  Resources& GetResources() { return *_resources; }
  ComponentRegistry& Registry() { return _registry; }
  EventSystem& Events() { return *_events; }
  platform::PreferenceStore& Preferences() { return *_preferences; }
  platform::AudioOutput* Audio() { return _audio.get(); }
  platform::RenderBackend* Renderer() { return _renderer.get(); }
  platform::Clock& GetClock() { return *_clock; }
  platform::RandomSource& Random() { return _random; }
  platform::DeviceInfo& Device() { return _device; }
  Vec2 ScreenSize() const;

  // The world object under a world point with a 2D box collider (topmost first), or null.
  SceneObject* HitTest(Vec2 worldPoint) const;
  // Renders the current scene to the output (or to an off-screen target when one is set).
  void Render();
  // Renders the camera's view (the canvases behind the world and the world) into an off-screen
  // picture and reads it back; the frame on the output is left as it was.
  bool RenderCameraToPixels(int width, int height, std::vector<std::uint8_t>& rgba);
  // Renders the whole screen and writes it as PNG.
  bool SaveScreenshot(const std::filesystem::path& file);

 private:
  void ProcessInput();
  void PerformSceneLoad(const std::string& name);
  void StartComponents(SceneObject& object);
  void UpdateComponents(SceneObject& object, float deltaTime);
  void CreateTree(SceneObject& object);
  void FlushDestroyed(SceneObject& object);
  void Broadcast(SceneObject& object, const std::function<void(Component&)>& call);
  enum class Animation { None, Ambient, Moving };
  // The strongest animation under `object`: a moving one ends the search.
  static Animation Animating(const SceneObject& object);

  std::unique_ptr<platform::RenderBackend> _renderer;
  std::unique_ptr<platform::AudioOutput> _audio;
  std::unique_ptr<platform::PreferenceStore> _preferences;
  std::unique_ptr<platform::Clock> _clock;
  std::unique_ptr<platform::InputSource> _inputSource;
  platform::DeviceInfo _device;
  platform::RandomSource _random;
  Time _time;
  RoutineScheduler _routines;
  TweenScheduler _tweens;
  Input _input;
  Camera _camera;
  ComponentRegistry _registry;
  std::unique_ptr<Resources> _resources;
  std::unique_ptr<EventSystem> _events;
  std::unique_ptr<SceneRenderer> _sceneRenderer;
  std::unique_ptr<SceneObject> _root;
  std::vector<platform::InputEvent> _pushedInput;
  std::map<std::string, SceneBuilder, std::less<>> _scenes;
  std::shared_ptr<SceneLoadOperation> _pendingLoad;
  std::string _activeScene;
  bool _destroyPending = false;
  bool _startPending = true;
  bool _quitRequested = false;
  bool _renderingEnabled = true;
  bool _lastFrameDrawn = false;
  bool _ambientOnly = false;  // the last IdleTime came from backdrop animations alone
  bool _presentPending = false;
  bool _redrawRequested = false;
};

}  // namespace engine
