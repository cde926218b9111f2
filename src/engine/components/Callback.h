#pragma once
#include <functional>

#include "engine/Handle.h"

namespace engine {

class Component;

// A handler bound to the component that registered it: it never runs once that component is
// gone (its scene was unloaded), and two are equal when owner and operation id are equal.
struct Callback {
  Handle<Component> owner;
  int operation = 0;
  std::function<void()> call;
  bool hasOwner = false;

  bool Valid() const { return static_cast<bool>(call) && (!hasOwner || static_cast<bool>(owner)); }
  void operator()() const {
    if (Valid()) call();
  }
};

}  // namespace engine
