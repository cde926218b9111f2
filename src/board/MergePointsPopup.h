#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace glyphora {

// Shows the points of a merge ("+20") rising from the merged building for a moment. Lives on a
// canvas of the board; its hidden child "MergePoints" (a plate with a "Text" label) is copied for
// every merge.
class MergePointsPopup final : public engine::ComponentOf<MergePointsPopup> {
 public:
  static constexpr float kRiseSeconds = 0.6f;
  static constexpr float kRiseCanvasUnits = 70;
  // The label rises below this height above the building's foot, in canvas units, where the
  // roofs of most buildings are.
  static constexpr float kStartAboveFoot = 60;

  static MergePointsPopup* GetSharedInstance() { return _sharedInstance; }

  void Show(const engine::SceneObject& building, int points);

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  engine::Routine Rise(engine::Handle<engine::SceneObject> label);

  static MergePointsPopup* _sharedInstance;
  engine::SceneObject* _template = nullptr;
};

}  // namespace glyphora
