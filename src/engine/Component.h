#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Engine;

// A behaviour attached to a scene object. The engine calls OnCreated when the object is created
// (active or not), OnStarted before the first frame the object is active, OnUpdate every frame
// while it is active, OnPaused when the application pauses or resumes, and OnDestroyed before the
// object goes. Routines started by a component end with it and stop when its object is
// deactivated.
class Component : public Lifetime {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject& Owner() const { return *_owner; }
  SceneObject* OwnerPtr() const { return _owner; }
  bool IsStarted() const { return _started; }
  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);

  // Runs the routine at once up to its first wait; later steps run on later frames.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void OnCreated() {}
  virtual void OnStarted() {}
  virtual void OnUpdate(float deltaTime) {}
  virtual void OnPaused(bool paused) {}
  virtual void OnDestroyed() {}

  // True while the component changes what is drawn by itself from frame to frame (an effect, a
  // clip, an animation): the frame loop then keeps running at the display rate.
  virtual bool IsAnimating() const { return false; }

  // Reads the fields of a layout file's component entry.
  virtual void Configure(const nlohmann::json& fields) {}
  // A copy for a cloned object, before its OnCreated re-binds the copy's parts.
  virtual std::unique_ptr<Component> Clone() const = 0;

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* _owner = nullptr;
  bool _started = false;
  bool _enabled = true;
};

// Gives a component class its Clone through the copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
