#pragma once
#include <vector>

#include "engine/Component.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {

// The stack of back-key handlers. Each panel pushes its handler when it opens and removes it
// when it closes; the back key (Escape on the desktop) calls the newest one. Lives for the whole
// application. Handlers whose owner is gone (their scene was unloaded) are dropped before any
// list operation, so a handler never runs after its object.
class AndroidBackButtonManager final : public engine::ComponentOf<AndroidBackButtonManager> {
 public:
  // The manager; on first use it makes its own object that survives scene loads.
  static AndroidBackButtonManager& GetSharedInstance();

  // Pushes the handler on top, also when an equal one is already in the list.
  void SetBackButtonEvent(const VoidCallback& backButtonEvent);
  // Removes the oldest equal handler, if there is one.
  void RemoveBackButtonEvent(const VoidCallback& backButtonEvent);
  void ClearBackButtonEvent();

  // The live handlers, bottom first.
  const std::vector<VoidCallback>& BackButtonEvents();
  // What the back key does: the top handler runs; it leaves the list unless it is the last one.
  void DispatchBackButton();

  void OnCreated() override;
  void OnUpdate(float deltaTime) override;
  void OnDestroyed() override;

 private:
  void DropDeadHandlers();

  static AndroidBackButtonManager* _sharedInstance;
  std::vector<VoidCallback> _backButtonEventList;
};

}  // namespace glyphora
