#pragma once
#include "engine/Component.h"

namespace engine {
class SceneObject;
}

namespace glyphora {

class BuildingController;

// Creates the board's effect objects from their templates. One in the scene, reachable through
// its class-wide shared instance while its object exists.
class EffectManager final : public engine::ComponentOf<EffectManager> {
 public:
  static constexpr const char* kFireworksTemplate = "Prefabs/Effects/Fireworks";
  static constexpr const char* kBlackholeTemplate = "Prefabs/Effects/SpaceAge_Tear_InGame";
  static constexpr const char* kPyramidTemplate = "Prefabs/Effects/EgyptAge_Tear_16";

  static EffectManager* GetSharedInstance();

  // A free firework in the scene; it removes itself 7 s after it starts. Null if it could not be made.
  engine::SceneObject* PlayFireWork();
  // "Blackhole" under the building at (0, 0.638, 0), its particle effect playing.
  engine::SceneObject* PlayBlackhole(BuildingController& building);
  // "Pyramid" under the building at (0, -0.3, 0), the first two particle effects playing.
  engine::SceneObject* PlayPyramid(BuildingController& building);

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  static EffectManager* _sharedInstance;
};

}  // namespace glyphora
