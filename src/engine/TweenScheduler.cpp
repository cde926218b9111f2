/*
 * Animates scene objects by stepping a list of tween records, each naming a property, a start and
 * end value, a duration and an ease. The starter methods read the property's current value as the
 * start and queue a record through Add; Step then advances elapsed time and writes interpolated
 * values through Apply until Finish ends the tween. Ended tweens are only marked done and stay in
 * the list until the end of Step, so callbacks may kill or start tweens while a loop is running.
 */
#include "engine/TweenScheduler.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace engine {

TweenId TweenScheduler::Add(SceneObject& target, TweenProperty property, Vec3 from, Vec3 to, float duration, Ease ease,
                            std::function<void()> onComplete) {
  // Each record has its own heap allocation, so a Tween reference held by a loop stays valid when
  // a callback adds a tween and the vector reallocates.
  auto tween = std::make_unique<Tween>();
  tween->id = _nextId++;
  tween->target = MakeHandle(&target);
  tween->property = property;
  tween->from = from;
  tween->to = to;
  tween->duration = duration;
  tween->ease = ease;
  tween->onComplete = std::move(onComplete);
  const TweenId id = tween->id;
  _tweens.push_back(std::move(tween));
  return id;
}

TweenId TweenScheduler::Move(SceneObject& target, Vec3 to, float duration, Ease ease, std::function<void()> onComplete) {
  return Add(target, TweenProperty::WorldPosition, target.WorldPosition(), to, duration, ease, std::move(onComplete));
}

TweenId TweenScheduler::MoveLocal(SceneObject& target, Vec3 to, float duration, Ease ease,
                                  std::function<void()> onComplete) {
  return Add(target, TweenProperty::LocalPosition, target.LocalPosition(), to, duration, ease, std::move(onComplete));
}

TweenId TweenScheduler::MoveLayoutX(SceneObject& target, float to, float duration, Ease ease,
                                    std::function<void()> onComplete) {
  const Vec2 at = target.LayoutPosition();
  return Add(target, TweenProperty::LayoutX, {at.x, 0, 0}, {to, 0, 0}, duration, ease, std::move(onComplete));
}

TweenId TweenScheduler::MoveLayoutY(SceneObject& target, float to, float duration, Ease ease,
                                    std::function<void()> onComplete) {
  const Vec2 at = target.LayoutPosition();
  // The single number travels in x even for the y axis; Apply reads value.x back. From 40 to 100,
  // progress 0.5 gives 70 as the new y.
  return Add(target, TweenProperty::LayoutY, {at.y, 0, 0}, {to, 0, 0}, duration, ease, std::move(onComplete));
}

TweenId TweenScheduler::Scale(SceneObject& target, Vec3 to, float duration, Ease ease, std::function<void()> onComplete) {
  return Add(target, TweenProperty::Scale, target.LocalScale(), to, duration, ease, std::move(onComplete));
}

TweenId TweenScheduler::Value(SceneObject& owner, float from, float to, float duration, Ease ease,
                              std::function<void(float)> apply, std::function<void()> onComplete) {
  const TweenId id = Add(owner, TweenProperty::Value, {from, 0, 0}, {to, 0, 0}, duration, ease, std::move(onComplete));
  // Add has just appended the record, so back() is this tween; nothing calls apply before the next
  // Step or completing kill.
  _tweens.back()->apply = std::move(apply);
  return id;
}

void TweenScheduler::Apply(Tween& tween, float progress) {
  SceneObject* target = tween.target.Get();
  if (target == nullptr) return;
  const Vec3 value = Lerp(tween.from, tween.to, progress);
  switch (tween.property) {
    case TweenProperty::WorldPosition: target->SetWorldPosition(value); break;
    case TweenProperty::LocalPosition: target->SetLocalPosition(value); break;
    // The other axis is read live rather than stored, so an X and a Y tween can run on one object
    // together.
    case TweenProperty::LayoutX: target->SetLayoutPosition({value.x, target->LayoutPosition().y}); break;
    case TweenProperty::LayoutY: target->SetLayoutPosition({target->LayoutPosition().x, value.x}); break;
    case TweenProperty::Scale: target->SetLocalScale(value); break;
    case TweenProperty::Value:
      if (tween.apply) tween.apply(value.x);
      break;
  }
}

void TweenScheduler::Finish(Tween& tween) {
  // Marked before any callback runs, so a callback that kills this id or this target's tweens
  // skips it instead of finishing it twice.
  tween.done = true;
  Apply(tween, 1.0f);
  // Checked after Apply because writing the final value can run caller code that destroys the
  // target.
  if (tween.onComplete && tween.target) {
    auto callback = std::move(tween.onComplete);
    callback();
  }
}

void TweenScheduler::Kill(TweenId id, bool complete) {
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    Tween& tween = *_tweens[i];
    if (tween.id != id || tween.done) continue;
    if (complete) {
      Finish(tween);
    } else {
      tween.done = true;
    }
  }
}

void TweenScheduler::KillTweensOf(const SceneObject& target, bool complete) {
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    Tween& tween = *_tweens[i];
    if (tween.done || !tween.target.Refers(&target)) continue;
    if (complete) {
      Finish(tween);
    } else {
      tween.done = true;
    }
  }
}

bool TweenScheduler::IsRunning(TweenId id) const {
  // A tween whose target has died counts as stopped even before Step marks it done.
  return std::any_of(_tweens.begin(), _tweens.end(),
                     [id](const auto& t) { return t->id == id && !t->done && t->target; });
}

void TweenScheduler::Step(float deltaTime) {
  // Callbacks may start new tweens; those begin stepping on the next frame.
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tween = *_tweens[i];
    if (tween.done) continue;
    if (!tween.target) {
      tween.done = true;
      continue;
    }
    tween.elapsed += deltaTime;
    // A duration of zero or less finishes here and never reaches the division below. With duration
    // 0.5 and steps of 0.2, progress is 0.4, then 0.8, and the third step finishes.
    if (tween.duration <= 0.0f || tween.elapsed >= tween.duration) {
      Finish(tween);
    } else {
      Apply(tween, Evaluate(tween.ease, tween.elapsed / tween.duration));
    }
  }
  std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return t->done; });
}

}  // namespace engine
