#pragma once
#include <memory>
#include <type_traits>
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
  // True when its animation is a backdrop that may be drawn at a lower frame rate (falling snow)
  // while nothing else moves.
  virtual bool IsAmbient() const { return false; }

  // Reads the fields of a layout file's component entry.
  virtual void Configure(const nlohmann::json& fields) {}
  // A copy for a cloned object, before its OnCreated re-binds the copy's parts.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // The address that stands for the component's own class (see ComponentOf), so that looking for
  // a component of a final class is one comparison rather than a walk of the class hierarchy.
  virtual const void* TypeTag() const { return nullptr; }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* _owner = nullptr;
  bool _started = false;
  bool _enabled = true;
};

// Gives a component class its Clone through the copy constructor, and its type tag.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using TaggedType = Derived;
  static constexpr char kTypeTag = 0;

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  const void* TypeTag() const override { return &kTypeTag; }
};

// The component as a T, or null. For a final T tagged by ComponentOf<T> it compares tags (no
// class can derive from T, so the tag says it all); otherwise it asks dynamic_cast.
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_final_v<T> && requires { typename T::TaggedType; }) {
    if constexpr (std::is_same_v<typename T::TaggedType, T>) {
      return component->TypeTag() == &T::kTypeTag ? static_cast<T*>(component) : nullptr;
    } else {
      return dynamic_cast<T*>(component);
    }
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace engine
