#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class SceneObject;

using TweenId = std::uint64_t;  // 0 = none

enum class TweenProperty { WorldPosition, LocalPosition, LayoutX, LayoutY, Scale, Value };

// Tweens of position and scale, stepped once per frame in scaled time. A tween holds its target
// by handle: when the target dies, the tween ends without calling its completion callback.
class TweenScheduler {
 public:
  TweenId Move(SceneObject& target, Vec3 to, float duration, Ease ease, std::function<void()> onComplete = {});
  TweenId MoveLocal(SceneObject& target, Vec3 to, float duration, Ease ease, std::function<void()> onComplete = {});
  TweenId MoveLayoutX(SceneObject& target, float to, float duration, Ease ease, std::function<void()> onComplete = {});
  TweenId MoveLayoutY(SceneObject& target, float to, float duration, Ease ease, std::function<void()> onComplete = {});
  TweenId Scale(SceneObject& target, Vec3 to, float duration, Ease ease, std::function<void()> onComplete = {});
  // A number from `from` to `to`, handed to `apply` every frame; ends with `owner`.
  TweenId Value(SceneObject& owner, float from, float to, float duration, Ease ease, std::function<void(float)> apply,
                std::function<void()> onComplete = {});

  // Stops a tween; with `complete`, it jumps to its end value and calls its callback.
  void Kill(TweenId id, bool complete = false);
  void KillTweensOf(const SceneObject& target, bool complete = false);
  bool IsRunning(TweenId id) const;
  std::size_t Count() const { return _tweens.size(); }

  void Step(float deltaTime);

 private:
  struct Tween {
    TweenId id = 0;
    Handle<SceneObject> target;
    TweenProperty property = TweenProperty::LocalPosition;
    Vec3 from;
    Vec3 to;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    bool done = false;
  };

  TweenId Add(SceneObject& target, TweenProperty property, Vec3 from, Vec3 to, float duration, Ease ease,
              std::function<void()> onComplete);
  static void Apply(Tween& tween, float progress);
  void Finish(Tween& tween);

  std::vector<std::unique_ptr<Tween>> _tweens;
  TweenId _nextId = 1;
};

}  // namespace engine
