/*
 * Keeps back-key handlers in a vector used as a stack, newest at the end, and runs the top one
 * when the key goes down. Panels push and remove through the shared instance, OnUpdate polls the
 * input, and DropDeadHandlers sweeps the list before pushes, removals, reads and dispatches.
 */
#include "ui/dialogs/AndroidBackButtonManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "platform/Log.h"

namespace glyphora {

AndroidBackButtonManager* AndroidBackButtonManager::_sharedInstance = nullptr;

AndroidBackButtonManager& AndroidBackButtonManager::GetSharedInstance() {
  if (_sharedInstance == nullptr) {
    engine::Engine& engine = engine::Engine::Get();
    engine::SceneObject& object = engine.CreateObject("AndroidBackButtonManager");
    engine.DontDestroyOnLoad(object);
    // The return below relies on OnCreated having run by then, since that is what sets
    // _sharedInstance.
    object.AddComponent<AndroidBackButtonManager>();
  }
  return *_sharedInstance;
}

void AndroidBackButtonManager::OnCreated() {
  if (_sharedInstance != nullptr && _sharedInstance != this) {
    platform::LogWarning("AndroidBackButtonManager: a second manager on \"" + Owner().Path() +
                         "\" replaces the shared one");
  }
  _sharedInstance = this;
}

void AndroidBackButtonManager::OnDestroyed() {
  // When a second manager has replaced this one, the pointer belongs to the newer one and must
  // outlast this object.
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void AndroidBackButtonManager::DropDeadHandlers() {
  std::erase_if(_backButtonEventList, [](const VoidCallback& handler) { return !handler.IsAlive(); });
}

void AndroidBackButtonManager::SetBackButtonEvent(const VoidCallback& backButtonEvent) {
  DropDeadHandlers();
  if (!backButtonEvent.IsAlive()) {
    platform::LogWarning("AndroidBackButtonManager: a handler without a live owner was not pushed");
    return;
  }
  _backButtonEventList.push_back(backButtonEvent);
}

void AndroidBackButtonManager::RemoveBackButtonEvent(const VoidCallback& backButtonEvent) {
  DropDeadHandlers();
  const auto it = std::find(_backButtonEventList.begin(), _backButtonEventList.end(), backButtonEvent);
  if (it != _backButtonEventList.end()) _backButtonEventList.erase(it);
}

void AndroidBackButtonManager::ClearBackButtonEvent() { _backButtonEventList.clear(); }

const std::vector<VoidCallback>& AndroidBackButtonManager::BackButtonEvents() {
  DropDeadHandlers();
  return _backButtonEventList;
}

void AndroidBackButtonManager::DispatchBackButton() {
  DropDeadHandlers();
  if (_backButtonEventList.empty()) return;
  // The handler is taken out (or, as the last one, left in place) before it runs, so it may push
  // or remove handlers freely.
  const VoidCallback handler = _backButtonEventList.back();
  // With handlers A and B listed, a press removes B and runs it, so the next press reaches A. With
  // A alone, A runs and stays listed unless it removes itself.
  if (_backButtonEventList.size() > 1) _backButtonEventList.pop_back();
  handler();
}

void AndroidBackButtonManager::OnUpdate(float) {
  if (engine::Engine::Get().GetInput().GetKeyDown(platform::Key::Back)) DispatchBackButton();
}

}  // namespace glyphora
