/*
 * Steps the engine by fixed frames and compares the tweened transforms with values worked out
 * independently. One parameterised test follows each easing curve frame by frame. The others cover
 * scale, world and layout targets, a target destroyed midway, a frozen clock and an explicit kill.
 * Tweens are started through the engine's tween system and advance as frames are run.
 */
#include <cmath>

#include "EngineFixture.h"

namespace engine::test {
namespace {

// The closed forms each curve must follow.
double ClosedForm(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutBack: {
      const double s = 1.70158;
      // Gives 0 at t = 0 and 1 at t = 1 but rises above 1 in between, about 1.088 at t = 0.5, so
      // the tween must not clamp its progress to the target.
      return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1;
    }
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // Both halves give 0.5 at t = 0.5, so the curve has no jump where they meet.
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
  }
  return 0;
}

class EaseCurve : public EngineTest, public ::testing::WithParamInterface<Ease> {};

TEST_P(EaseCurve, TweenFollowsItsClosedFormAndEndsExactly) {
  const Ease ease = GetParam();
  SceneObject& object = engine->CreateObject("Tweened");
  object.SetLocalPosition({0, 0, 0});
  int completed = 0;
  const float duration = 1.0f;
  engine->Tweens().MoveLocal(object, {10, -4, 0}, duration, ease, [&] { ++completed; });
  // After 59 frames the tween must still be running and after 61 it must be done, which holds only
  // for a kFrame close to 1/60 of the one-second duration.
  for (int frame = 1; frame < 60; ++frame) {
    engine->RunFrames(1, kFrame);
    const double t = frame * static_cast<double>(kFrame) / duration;
    EXPECT_NEAR(object.LocalPosition().x, 10 * ClosedForm(ease, t), 1e-3) << "frame " << frame;
    EXPECT_NEAR(object.LocalPosition().y, -4 * ClosedForm(ease, t), 1e-3) << "frame " << frame;
  }
  EXPECT_EQ(completed, 0);
  engine->RunFrames(2, kFrame);
  // The comparison is exact, so the final step has to set the target itself rather than a rounded
  // point on the curve.
  EXPECT_EQ(object.LocalPosition(), (Vec3{10, -4, 0}));
  EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseCurve,
                         ::testing::Values(Ease::Linear, Ease::OutBack, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad));

using TweenTest = EngineTest;

TEST_F(TweenTest, ScaleLayoutAndWorldTweensReachTheirTargets) {
  SceneObject& parent = engine->CreateObject("Parent");
  parent.SetLocalScale(2.0f);
  SceneObject& object = engine->CreateObject("Child", &parent);
  SceneObject& panel = engine->CreateObject("Panel");
  panel.SetHasRect(true);
  object.SetLocalScale(0.0f);
  engine->Tweens().Scale(object, {1, 1, 1}, 0.1f, Ease::OutBack);
  engine->Tweens().Move(object, {4, 4, 0}, 0.2f, Ease::Linear);
  engine->Tweens().MoveLayoutY(panel, -120, 0.3f, Ease::OutQuad);
  // Half a second outlasts the longest of the three tweens, which takes 0.3.
  engine->RunSeconds(0.5f, kFrame);
  EXPECT_EQ(object.LocalScale(), Vec3::One());
  EXPECT_EQ(object.WorldPosition(), (Vec3{4, 4, 0}));
  // The parent's scale of 2 halves the world target: world 4 is local 2.
  EXPECT_EQ(object.LocalPosition(), (Vec3{2, 2, 0}));
  EXPECT_EQ(panel.LayoutPosition(), (Vec2{0, -120}));
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsWithoutItsCallback) {
  SceneObject& object = engine->CreateObject("Tweened");
  bool called = false;
  engine->Tweens().MoveLocal(object, {1, 0, 0}, 0.5f, Ease::Linear, [&] { called = true; });
  engine->Destroy(object);
  engine->RunSeconds(1.0f, kFrame);
  EXPECT_FALSE(called);
  // A count of zero shows that the tween was removed, not merely silenced.
  EXPECT_EQ(engine->Tweens().Count(), 0u);
}

TEST_F(TweenTest, FrozenByTimeScaleZeroAndKilledOnRequest) {
  SceneObject& object = engine->CreateObject("Tweened");
  const TweenId id = engine->Tweens().MoveLocal(object, {1, 0, 0}, 0.5f, Ease::Linear);
  engine->GetTime().SetTimeScale(0);
  // A full second of frames is twice the tween's duration, yet at time scale 0 it must not move at
  // all.
  engine->RunSeconds(1.0f, kFrame);
  EXPECT_EQ(object.LocalPosition().x, 0.0f);
  engine->GetTime().SetTimeScale(1);
  // Completing on kill must put the object on its target at once, since no frame runs before the
  // check.
  engine->Tweens().Kill(id, /*complete=*/true);
  EXPECT_EQ(object.LocalPosition().x, 1.0f);
  EXPECT_FALSE(engine->Tweens().IsRunning(id));
}

}  // namespace
}  // namespace engine::test
