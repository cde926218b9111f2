/*
 * Runs the scene tree through its frames. A frame advances time, handles input, performs a due
 * scene load, starts and updates components, steps routines and tweens, draws, and last removes
 * the objects marked for destruction. Requests made in between are kept as pending flags or a
 * pending load, which the frame picks up at a fixed point. Trees join the scene through attaching
 * first and OnCreated second, and leave it through DestroyImmediate. IdleTime reads the state a
 * frame leaves behind to tell how long the loop may sleep.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/BuiltinComponents.h"
#include "engine/JsonFields.h"
#include "engine/EventSystem.h"
#include "engine/LayoutBuilder.h"
#include "engine/SceneRenderer.h"
#include "engine/components/BoxCollider2D.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"

namespace engine {
namespace {

// The engine built last; the static calls go through it.
Engine* g_current = nullptr;

class NoInput final : public platform::InputSource {
 public:
  bool Poll(platform::InputEvent&) override { return false; }
};

}  // namespace

Engine::Engine(EngineConfig config)
    : _renderer(std::move(config.renderer)),
      _audio(std::move(config.audio)),
      _preferences(std::move(config.preferences)),
      _clock(std::move(config.clock)),
      _inputSource(std::move(config.input)),
      _device(std::move(config.device)),
      _random(config.seed),
      _root(std::make_unique<SceneObject>("")) {
  if (!_preferences) _preferences = std::make_unique<platform::MemoryPreferenceStore>();
  if (!_clock) _clock = std::make_unique<platform::FixedClock>(platform::DateTime{2026, 6, 15, 12, 0, 0});
  if (!_inputSource) _inputSource = std::make_unique<NoInput>();
  // Resources gets plain pointers to the renderer and audio. Both members are declared before it,
  // so they are destroyed after it.
  _resources = std::make_unique<Resources>(config.assetRoot, _renderer.get(), _audio.get());
  _events = std::make_unique<EventSystem>(*this);
  _sceneRenderer = std::make_unique<SceneRenderer>(*this);
  // The root never passes through CreateTree, so its flag is set by hand.
  _root->_created = true;
  RegisterBuiltinComponents(_registry);
  g_current = this;
}

Engine::~Engine() {
  // Every object gets its OnDestroyed while the engine is still reachable.
  for (std::size_t i = _root->_children.size(); i > 0; --i) _root->_children[i - 1]->EndTree();
  // Children are freed only after every tree has ended, and while g_current is still set.
  _root->_children.clear();
  // An engine built later may have taken the pointer over; that one stays current.
  if (g_current == this) g_current = nullptr;
}

// Needs a living engine; HasCurrent tells whether there is one.
Engine& Engine::Get() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::NoteStartPending() {
  if (g_current != nullptr) g_current->_startPending = true;
}

SceneObject* Engine::Find(std::string_view path) const { return _root->Find(path); }

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  return Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject& Engine::Clone(const SceneObject& original, SceneObject* parent) {
  return Adopt(original.CloneTree(), parent);
}

// Gives null both when the template is missing and when no tree can be built from it, and leaves
// the scene untouched then.
SceneObject* Engine::Instantiate(std::string_view templatePath, SceneObject* parent) {
  const nlohmann::json* layout = _resources->LoadTemplate(templatePath);
  if (layout == nullptr) return nullptr;
  LayoutBuilder builder(_registry, *_resources);
  std::unique_ptr<SceneObject> tree = builder.Build(*layout, std::string(templatePath));
  if (!tree) return nullptr;
  return &Adopt(std::move(tree), parent);
}

SceneObject& Engine::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  SceneObject& target = parent != nullptr ? *parent : *_root;
  SceneObject& adopted = target.AddChild(std::move(tree));
  // Runs after the attach, so OnCreated already sees the object's parents.
  CreateTree(adopted);
  return adopted;
}

// Calls OnCreated from the top down: an object's own components first, then its children.
void Engine::CreateTree(SceneObject& object) {
  object._created = true;
  // OnCreated may add components or children; iterate by index over what is there now.
  for (std::size_t i = 0; i < object._components.size(); ++i) object._components[i]->OnCreated();
  for (std::size_t i = 0; i < object._children.size(); ++i) {
    // A child that OnCreated added through Adopt has been created already; the flag keeps it from
    // getting a second OnCreated.
    if (!object._children[i]->_created) CreateTree(*object._children[i]);
  }
}

void Engine::Destroy(SceneObject& object) {
  // The root cannot be destroyed, and a repeated request changes nothing.
  if (&object == _root.get() || object._destroyPending) return;
  object._destroyPending = true;
  // The object's flag says what to remove; this one tells DrawFrame that the walk to find it is
  // needed.
  _destroyPending = true;
}

void Engine::DestroyImmediate(SceneObject& object) {
  if (&object == _root.get() || object.Parent() == nullptr) return;
  // The end callbacks run while the object is still attached. Its tweens go next, since the
  // reference is dead once the detach has freed the tree.
  object.EndTree();
  _tweens.KillTweensOf(object);
  object.Parent()->DetachChild(object);  // the returned owner deletes the tree here
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* top = &object;
  while (top->Parent() != nullptr && top->Parent() != _root.get()) top = top->Parent();
  // PerformSceneLoad checks only the objects directly under the root, so the mark goes on the
  // topmost ancestor.
  top->SetSurvivesSceneLoad(true);
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  _scenes.insert_or_assign(std::move(name), std::move(builder));
}

void Engine::LoadScene(std::string name) {
  // Only one load can be pending: a later request replaces one that has not run yet.
  _pendingLoad = std::make_shared<SceneLoadOperation>();
  _pendingLoad->scene = std::move(name);
  _pendingLoad->framesLeft = 0;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string name) {
  _pendingLoad = std::make_shared<SceneLoadOperation>();
  _pendingLoad->scene = std::move(name);
  // The next frame counts this down to 0 and the frame after it loads, so the caller gets at least
  // one frame in between.
  _pendingLoad->framesLeft = 1;
  return _pendingLoad;
}

void Engine::PerformSceneLoad(const std::string& name) {
  // Backwards, because DestroyImmediate takes the object out of the list being walked.
  for (std::size_t i = _root->_children.size(); i > 0; --i) {
    SceneObject& top = *_root->_children[i - 1];
    if (!top.SurvivesSceneLoad()) DestroyImmediate(top);
  }
  // Set before anything is built, so builders and OnCreated read the new name.
  _activeScene = name;
  _camera = Camera();
  // A registered builder wins over a layout of the same name.
  if (auto it = _scenes.find(name); it != _scenes.end()) {
    it->second(*this);
    return;
  }
  const nlohmann::json* layout = _resources->LoadTemplate("Scenes/" + name);
  if (layout == nullptr) {
    platform::LogError("scene \"" + name + "\" could not be loaded");
    return;
  }
  if (auto camera = layout->find("camera"); camera != layout->end() && camera->is_object()) {
    // Fields missing from the layout keep the values of the fresh camera set above.
    _camera.SetPosition(json::ToVec3(camera->value("position", nlohmann::json()), _camera.Position()));
    _camera.SetOrthographicSize(json::Float(*camera, "size", _camera.OrthographicSize()));
    _camera.SetBackground(json::ColorField(*camera, "background", _camera.Background()));
  }
  LayoutBuilder builder(_registry, *_resources);
  std::vector<SceneObject*> built;
  if (auto objects = layout->find("objects"); objects != layout->end() && objects->is_array()) {
    for (const nlohmann::json& entry : *objects) {
      // AddChild instead of Adopt, which would call OnCreated at once. Entries that give no tree
      // are skipped.
      if (auto tree = builder.Build(entry, "Scenes/" + name)) built.push_back(&_root->AddChild(std::move(tree)));
    }
  }
  // Every object of the scene exists before any of them is created, so OnCreated can find the
  // others by path.
  for (SceneObject* object : built) CreateTree(*object);
}

void Engine::PushInput(const platform::InputEvent& event) { _pushedInput.push_back(event); }

void Engine::ProcessInput() {
  _input.BeginFrame();
  std::vector<platform::InputEvent> events;
  platform::InputEvent event;
  while (_inputSource->Poll(event)) events.push_back(event);
  // Pushed events come after those of the input source, each group in its own order.
  events.insert(events.end(), _pushedInput.begin(), _pushedInput.end());
  // Emptied before the dispatch, so an event pushed by a handler waits for the next frame instead
  // of being lost.
  _pushedInput.clear();
  for (const platform::InputEvent& e : events) {
    using Type = platform::InputEvent::Type;
    if (e.type == Type::Quit) _quitRequested = true;
    if (e.type == Type::Paused) SetPaused(true);
    if (e.type == Type::Resumed) SetPaused(false);
    if (e.type == Type::Exposed || e.type == Type::Resized || e.type == Type::Resumed) _redrawRequested = true;
    // The input state takes the event first, so handlers called by the event system find it up to
    // date.
    _input.Apply(e);
    _events->Handle(e);
  }
}

void Engine::SetPaused(bool paused) {
  // Reaches inactive objects and disabled components too, unlike the start and update walks.
  Broadcast(*_root, [paused](Component& c) { c.OnPaused(paused); });
}

void Engine::Broadcast(SceneObject& object, const std::function<void(Component&)>& call) {
  for (std::size_t i = 0; i < object._components.size(); ++i) call(*object._components[i]);
  for (std::size_t i = 0; i < object._children.size(); ++i) Broadcast(*object._children[i], call);
}

void Engine::StartComponents(SceneObject& object) {
  // Skips the whole branch. Its components stay unstarted until a later walk finds the object
  // active.
  if (!object._active || object._destroyPending) return;
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    if (c._started || !c._enabled) continue;
    // Set before the call, so a walk begun from inside OnStarted does not start the component
    // again.
    c._started = true;
    c.OnStarted();
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) StartComponents(*object._children[i]);
}

void Engine::UpdateComponents(SceneObject& object, float deltaTime) {
  if (!object._active || object._destroyPending) return;
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    if (!c._enabled) continue;
    // Catches components added or enabled after this frame's start walk, so OnStarted still comes
    // before the first OnUpdate.
    if (!c._started) {
      c._started = true;
      c.OnStarted();
    }
    c.OnUpdate(deltaTime);
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) UpdateComponents(*object._children[i], deltaTime);
}

void Engine::FlushDestroyed(SceneObject& object) {
  // Backwards, as removing a child shifts those behind it. A destroyed child takes its subtree
  // along, so only the children of survivors are searched.
  for (std::size_t i = object._children.size(); i > 0; --i) {
    SceneObject& child = *object._children[i - 1];
    if (child._destroyPending) {
      DestroyImmediate(child);
    } else {
      FlushDestroyed(child);
    }
  }
}

void Engine::Tick(float unscaledDeltaTime) {
  DrawFrame(unscaledDeltaTime);
  PresentFrame();
}

void Engine::DrawFrame(float unscaledDeltaTime) {
  _time.Advance(unscaledDeltaTime);
  // A FixedClock is carried along by frame time, unscaled; another kind of clock is left alone.
  if (auto* fixed = dynamic_cast<platform::FixedClock*>(_clock.get())) fixed->AdvanceSeconds(unscaledDeltaTime);
  ProcessInput();
  if (_pendingLoad) {
    if (_pendingLoad->framesLeft > 0) {
      --_pendingLoad->framesLeft;
    } else {
      // Moved out first, which empties the member: a scene that asks for another load while it is
      // being built sets a new request, and this one does not wipe it out.
      const std::shared_ptr<SceneLoadOperation> load = std::move(_pendingLoad);
      PerformSceneLoad(load->scene);
      load->isDone = true;
    }
  }
  if (_startPending) {
    // Cleared first: what OnStarted activates or adds is looked at on the next frame (and started
    // before its first update either way).
    _startPending = false;
    StartComponents(*_root);
  }
  UpdateComponents(*_root, _time.DeltaTime());
  _routines.Step(_time.ScaledTime(), _time.RealTime());
  _tweens.Step(_time.DeltaTime());
  // The renderer is asked last, so with drawing off or no renderer Render is not called and a
  // redraw request stays pending.
  _lastFrameDrawn = _renderingEnabled && _renderer && _sceneRenderer->Render(_redrawRequested);
  if (_lastFrameDrawn) _redrawRequested = false;
  // These routines run after the drawing, so what they change shows in the next picture at the
  // earliest.
  _routines.StepEndOfFrame(_time.ScaledTime(), _time.RealTime());
  if (_lastFrameDrawn) {
    // The drawing is carried out now, so showing the picture later costs only the showing.
    _renderer->FinishDrawing();
    _presentPending = true;
  }
  if (_destroyPending) {
    // Cleared before the walk, so a Destroy called by an object on its way out brings another walk
    // next frame.
    _destroyPending = false;
    FlushDestroyed(*_root);
  }
  if (_audio) _audio->Update();
}

void Engine::PresentFrame() {
  if (!_presentPending) return;
  // Cleared so that a second call without a new picture shows nothing.
  _presentPending = false;
  _renderer->Present();
}

Engine::Animation Engine::Animating(const SceneObject& object) {
  if (!object._active || object._destroyPending) return Animation::None;
  Animation found = Animation::None;
  for (const auto& component : object._components) {
    if (!component->_enabled || !component->IsAnimating()) continue;
    // Nothing outranks Moving, so the search ends here. An Ambient find goes on looking, since a
    // moving component may still follow.
    if (!component->IsAmbient()) return Animation::Moving;
    found = Animation::Ambient;
  }
  for (const auto& child : object._children) {
    const Animation below = Animating(*child);
    if (below == Animation::Moving) return below;
    if (below == Animation::Ambient) found = below;
  }
  return found;
}

double Engine::IdleTime(double longest) {
  _ambientOnly = false;
  // Each of these needs the next frame at once; the cheap checks come before the walk over the
  // tree.
  if (_redrawRequested || _pendingLoad || _destroyPending || _tweens.Count() > 0 || _input.IsPointerHeld()) return 0;
  const double wait = _routines.NextWait(_time.ScaledTime(), _time.RealTime(), _time.TimeScale());
  if (wait <= 0) return 0;
  const Animation animation = Animating(*_root);
  if (animation == Animation::Moving) return 0;
  if (animation == Animation::Ambient) {
    _ambientOnly = true;
    // With a routine due in 0.5 s and a longest sleep of 0.1 s this gives kAmbientPeriod, about
    // 0.033 s.
    return std::min({wait, longest, kAmbientPeriod});
  }
  // A frame that changed the picture is followed by one more at the display rate: the change may
  // go on (a label counting up).
  if (_lastFrameDrawn) return 0;
  return std::min(wait, longest);
}

void Engine::WaitForInput(double seconds) { _inputSource->WaitForInput(seconds); }

void Engine::SkipTime(double seconds) {
  if (seconds <= 0) return;
  // Keeps the engine time and a FixedClock in step, as DrawFrame does for a frame.
  _time.Skip(seconds);
  if (auto* fixed = dynamic_cast<platform::FixedClock*>(_clock.get())) fixed->AdvanceSeconds(static_cast<float>(seconds));
}

void Engine::RunFrames(int count, float frameTime) {
  for (int i = 0; i < count; ++i) Tick(frameTime);
}

void Engine::RunSeconds(float seconds, float frameTime) {
  // Rounds to the nearest whole frame: 0.5 s at 0.03 s a frame is 16.67, which becomes 17 frames.
  const int frames = static_cast<int>(seconds / frameTime + 0.5f);
  RunFrames(frames, frameTime);
}

Vec2 Engine::ScreenSize() const {
  if (_renderer) {
    const platform::TextureSize size = _renderer->OutputSize();
    // An output without a size yet counts as none, and the device's screen size is used.
    if (size.width > 0 && size.height > 0) return {static_cast<float>(size.width), static_cast<float>(size.height)};
  }
  return {static_cast<float>(_device.screenWidth), static_cast<float>(_device.screenHeight)};
}

SceneObject* Engine::HitTest(Vec2 worldPoint) const {
  std::vector<BoxCollider2D*> colliders;
  _root->GetComponentsInChildren(colliders);
  SceneObject* best = nullptr;
  float bestZ = 0;
  for (BoxCollider2D* collider : colliders) {
    SceneObject& owner = collider->Owner();
    if (!owner.IsActiveInHierarchy() || owner.IsDestroyPending() || !collider->Contains(worldPoint)) continue;
    const float z = owner.WorldPosition().z;
    // The smaller z is on top. At equal z the collider found first stays.
    if (best == nullptr || z < bestZ) {
      best = &owner;
      bestZ = z;
    }
  }
  return best;
}

void Engine::Render() {
  // True forces the drawing even when the picture is unchanged. Nothing is presented here.
  if (_renderer) _sceneRenderer->Render(true);
}

bool Engine::RenderCameraToPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
  return _renderer && _sceneRenderer->RenderWorldToPixels(width, height, rgba);
}

bool Engine::SaveScreenshot(const std::filesystem::path& file) {
  if (!_renderer) {
    platform::LogError("screenshot: no renderer");
    return false;
  }
  // Drawn afresh, so the pixels read back show the scene as it is now and not the last frame.
  _sceneRenderer->Render(true);
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  if (!_renderer->ReadPixels(rgba, width, height)) return false;
  return platform::SavePng(file, rgba, width, height);
}

}  // namespace engine
