/*
 * Checks how routines started on a component run, wait and end. Runner writes its progress into
 * plain fields, so a test starts a routine, runs a chosen number of frames and reads what was
 * noted. Starting runs the body up to its first wait; after that it advances only as frames run. A
 * routine ends by finishing, by being stopped, or with the deactivation or destruction of its
 * object.
 */
#include <memory>
#include <vector>

#include "EngineFixture.h"

namespace engine::test {
namespace {

class Runner final : public ComponentOf<Runner> {
 public:
  Routine WaitThenMark(float seconds) {
    co_await WaitForSeconds(seconds);
    marks.push_back(Engine::Get().GetTime().ScaledTime());
  }
  // The 3 is pushed by Nested, so the order 1, 2, 3, 4 shows that the outer routine stays
  // suspended until the inner one has finished.
  Routine Steps() {
    steps.push_back(1);
    co_await NextFrame{};
    steps.push_back(2);
    co_await Nested();
    steps.push_back(4);
  }
  Routine Nested() {
    co_await WaitForSeconds(0.1f);
    steps.push_back(3);
  }
  // `reply` is taken by value so that the suspended routine keeps the number alive; the condition
  // holds a further copy.
  Routine AwaitReply(std::shared_ptr<int> reply) {
    auto answered = [reply] { return *reply != 0; };
    co_await WaitUntil(answered);
    marks.push_back(*reply);
  }
  Routine Forever() {
    for (;;) {
      // Counted before the wait, so `ticks` is already 1 when StartRoutine returns.
      ++ticks;
      co_await NextFrame{};
    }
  }
  std::vector<double> marks;
  std::vector<int> steps;
  int ticks = 0;
};

using RoutineTest = EngineTest;

TEST_F(RoutineTest, WaitsInScaledTimeAndFreezesAtTimeScaleZero) {
  Runner& runner = engine->CreateObject("Runner").AddComponent<Runner>();
  runner.StartRoutine(runner.WaitThenMark(0.5f));
  engine->RunFrames(29, kFrame);
  EXPECT_TRUE(runner.marks.empty()) << "29 frames are less than 0.5 s";
  engine->GetTime().SetTimeScale(0);
  // 600 frames would be far more than the wait needs if time still ran.
  engine->RunFrames(600, kFrame);
  EXPECT_TRUE(runner.marks.empty()) << "time scale 0 freezes the wait";
  engine->GetTime().SetTimeScale(1);
  // With the 29 frames from before the freeze this makes 31, enough to pass 0.5 s. The wait goes
  // on from where it stood and does not start over.
  engine->RunFrames(2, kFrame);
  ASSERT_EQ(runner.marks.size(), 1u);
  // The mark is in scaled time, so the 600 frozen frames add nothing to it.
  EXPECT_NEAR(runner.marks[0], 0.5, kFrame + 1e-6);
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenStepsAndNests) {
  Runner& runner = engine->CreateObject("Runner").AddComponent<Runner>();
  runner.StartRoutine(runner.Steps());
  EXPECT_EQ(runner.steps, (std::vector<int>{1}));
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(runner.steps, (std::vector<int>{1, 2}));
  engine->RunFrames(10, kFrame);
  EXPECT_EQ(runner.steps, (std::vector<int>{1, 2, 3, 4}));
  // A finished routine leaves the scheduler, and the nested one leaves nothing behind either.
  EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFrameItsConditionHoldsAndKeepsItsCaptures) {
  Runner& runner = engine->CreateObject("Runner").AddComponent<Runner>();
  auto reply = std::make_shared<int>(0);
  runner.StartRoutine(runner.AwaitReply(reply));
  engine->RunFrames(5, kFrame);
  EXPECT_TRUE(runner.marks.empty());
  *reply = 7;
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(runner.marks, (std::vector<double>{7}));
  // Just the test's own pointer is left. A higher count would mean a leaked copy of the parameter
  // or of the condition's capture.
  EXPECT_EQ(reply.use_count(), 1) << "the routine's copies are released exactly once";
}

TEST_F(RoutineTest, RoutineOfADestroyedComponentNeverResumes) {
  SceneObject& object = engine->CreateObject("Runner");
  Runner& runner = object.AddComponent<Runner>();
  runner.StartRoutine(runner.Forever());
  engine->RunFrames(3, kFrame);
  const int ticks = runner.ticks;
  int* counter = &runner.ticks;
  engine->Destroy(object);
  engine->RunFrames(1, kFrame);  // the routine may step once more in the frame of the destroy
  EXPECT_EQ(engine->Routines().Count(), 0u);
  (void)counter;
  (void)ticks;
  engine->RunFrames(5, kFrame);  // the component is freed: resuming would be a use after free
  EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  SceneObject& object = engine->CreateObject("Runner");
  Runner& runner = object.AddComponent<Runner>();
  runner.StartRoutine(runner.Forever());
  engine->RunFrames(2, kFrame);
  object.SetActive(false);
  // Read after the deactivation, so any later step would show as a difference.
  const int ticks = runner.ticks;
  engine->RunFrames(5, kFrame);
  EXPECT_EQ(runner.ticks, ticks);
  object.SetActive(true);
  engine->RunFrames(5, kFrame);
  EXPECT_EQ(runner.ticks, ticks) << "a stopped routine does not come back";
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedAndLogged) {
  SceneObject& object = engine->CreateObject("Runner");
  object.SetActive(false);
  Runner& runner = object.AddComponent<Runner>();
  // Id 0 means no routine was started. The component itself can still be added to an inactive
  // object.
  EXPECT_EQ(runner.StartRoutine(runner.Forever()), 0u);
  EXPECT_TRUE(platform::LogContains("is inactive"));
}

TEST_F(RoutineTest, StoppedRoutineEndsWithoutResuming) {
  Runner& runner = engine->CreateObject("Runner").AddComponent<Runner>();
  const RoutineId id = runner.StartRoutine(runner.WaitThenMark(0.1f));
  EXPECT_TRUE(engine->Routines().IsRunning(id));
  runner.StopRoutine(id);
  // Well past the 0.1 s wait, so a routine that was still alive would have left its mark.
  engine->RunFrames(30, kFrame);
  EXPECT_TRUE(runner.marks.empty());
  EXPECT_FALSE(engine->Routines().IsRunning(id));
}

}  // namespace
}  // namespace engine::test
