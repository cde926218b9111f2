#pragma once
#include "engine/Component.h"

namespace engine {
class Engine;
class SceneObject;
}

namespace glyphora {

// A red strip over every scene saying that progress cannot be saved while the preference store
// cannot write (locked by another program, read-only, disk full). It runs along the bottom edge,
// below the play scene's bottom bar, where it covers no label and no dialog. It goes away by itself
// once the store's background retry has written the kept values.
class SaveFailureNotice final : public engine::ComponentOf<SaveFailureNotice> {
 public:
  static constexpr const char* kPrefab = "Prefabs/UI/SaveNotice";
  static constexpr const char* kText = "Progress cannot be saved right now";

  // Builds the notice once for the whole run; later calls do nothing.
  static void Install(engine::Engine& engine);

  void OnCreated() override;
  void OnUpdate(float deltaTime) override;

 private:
  engine::SceneObject* _notice = nullptr;
};

}  // namespace glyphora
