/*
 * Connects components to the current engine, which runs their routines and is told when an enabled
 * component may need starting.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "platform/Log.h"

namespace engine {

// Only the enabled flag is copied: the copy has no owner and is not started.
Component::Component(const Component& other) : Lifetime(other), _enabled(other._enabled) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled && !_enabled) Engine::NoteStartPending();
  _enabled = enabled;
}

RoutineId Component::StartRoutine(Routine routine) {
  if (_owner == nullptr || !_owner->IsActiveInHierarchy()) {
    platform::LogWarning("routine not started: object \"" + (_owner ? _owner->Path() : std::string("?")) +
                         "\" is inactive");
    // 0 tells the caller that nothing was started.
    return 0;
  }
  return Engine::Get().Routines().Start(MakeHandle(this), std::move(routine), Engine::Get().GetTime().ScaledTime(),
                                        Engine::Get().GetTime().RealTime());
}

void Component::StopRoutine(RoutineId id) { Engine::Get().Routines().Stop(id); }

void Component::StopAllRoutines() {
  // Does nothing when no engine exists, as may happen during teardown.
  if (Engine::HasCurrent()) Engine::Get().Routines().StopAllOf(this);
}

}  // namespace engine
