/*
 * Drives an engine off screen with hand-fed frame times and checks when a picture is drawn, how
 * long the loop may sleep, and how time moves on across a sleep. The fixture brings a small scene
 * to rest; a test then disturbs it through the square, a routine on the waiter, a tween or a
 * particle effect. Some tests hand the step to Tick themselves, others pass absolute seconds from
 * an invented clock to a FrameLoop. The frame log test is the one that really sleeps, because it
 * compares logged clock readings.
 */
#include "engine/FrameLoop.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/ParticleEffect.h"
#include "platform/sdl/SdlRenderBackend.h"

namespace engine::test {
namespace {

// Hosts two kinds of routine that idle time must tell apart: one with a known wake-up time and one
// that is due again on every frame.
class Waiter final : public ComponentOf<Waiter> {
 public:
  Routine WaitThenMark(float seconds) {
    co_await WaitForSeconds(seconds);
    marks.push_back(Engine::Get().GetTime().ScaledTime());
  }
  // Has no end of its own: it runs until StopAllRoutines or the end of the engine.
  Routine EveryFrame() {
    for (;;) co_await NextFrame{};
  }
  // One entry for each wait that ran out, holding the scaled time at which it resumed.
  std::vector<double> marks;
};

// An engine drawing off screen (375 x 667: half the reference canvas) with one canvas and one
// grey square on it.
class FrameLoopTest : public ::testing::Test {
 public:
  FrameLoopTest() {
    platform::SetLogEcho(false);
    EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.renderer = platform::SdlRenderBackend::CreateOffscreen(375, 667);
    engine = std::make_unique<Engine>(std::move(config));
    SceneObject& canvas = engine->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    square = &engine->CreateObject("Square", &canvas);
    square->SetHasRect(true);
    square->Rect().size = {100, 100};
    square->AddComponent<Image>().SetColor({0.5f, 0.5f, 0.5f, 1});
    waiter = &engine->CreateObject("Waiter").AddComponent<Waiter>();
    // Draws the new scene and lets it settle. The first test counts on this: its very first tick
    // must find nothing to draw.
    engine->RunFrames(2, kFrame);
  }

  // A looping effect marked as a backdrop, as falling snow is.
  void PlayBackdrop() {
    ParticleEffect& snow = engine->CreateObject("Snow").AddComponent<ParticleEffect>();
    snow.Configure(nlohmann::json{{"ambient", true}, {"loop", true}, {"rate", 20}});
    snow.Play();
  }

  std::unique_ptr<Engine> engine;
  SceneObject* square = nullptr;
  Waiter* waiter = nullptr;
};

TEST_F(FrameLoopTest, AFrameThatLooksLikeTheLastDrawsNothing) {
  engine->Tick(kFrame);
  EXPECT_FALSE(engine->LastFrameDrawn());
  square->SetLayoutPosition({10, 0});
  engine->Tick(kFrame);
  EXPECT_TRUE(engine->LastFrameDrawn());
  engine->Tick(kFrame);
  EXPECT_FALSE(engine->LastFrameDrawn());
  // Nothing in the scene changes here, so the request alone must cause the drawing.
  engine->RequestRedraw();
  engine->Tick(kFrame);
  EXPECT_TRUE(engine->LastFrameDrawn()) << "a window that lost its picture is drawn again";
}

TEST_F(FrameLoopTest, IdleTimeFollowsWhatMoves) {
  // The cap handed to IdleTime: a wait of 30 s is reported as 1, and so is a scene with no work at
  // all.
  constexpr double kLongest = 1;
  struct Case {
    const char* what;
    // Runs on a settled scene; `expected` is the idle time in seconds once two more frames have
    // passed.
    std::function<void(FrameLoopTest&)> start;
    double expected;
  };
  // The most urgent demand wins. A backdrop alone allows a sleep of kAmbientPeriod, but together
  // with a tween or a playing effect the answer is 0.
  const std::vector<Case> cases = {
      {"nothing", [](FrameLoopTest&) {}, kLongest},
      {"a routine waiting 0.5 s", [](FrameLoopTest& t) { t.waiter->StartRoutine(t.waiter->WaitThenMark(0.5f)); },
       0.5 - 2 * kFrame},
      {"a routine waiting 30 s", [](FrameLoopTest& t) { t.waiter->StartRoutine(t.waiter->WaitThenMark(30)); },
       kLongest},
      {"a routine stepping every frame", [](FrameLoopTest& t) { t.waiter->StartRoutine(t.waiter->EveryFrame()); }, 0},
      {"a tween", [](FrameLoopTest& t) { t.engine->Tweens().Scale(*t.square, {2, 2, 2}, 1, Ease::Linear); }, 0},
      {"a playing effect",
       [](FrameLoopTest& t) { t.engine->CreateObject("Sparks").AddComponent<ParticleEffect>().Play(); }, 0},
      {"a backdrop effect alone", [](FrameLoopTest& t) { t.PlayBackdrop(); }, Engine::kAmbientPeriod},
      {"a backdrop effect and a tween",
       [](FrameLoopTest& t) {
         t.PlayBackdrop();
         t.engine->Tweens().Scale(*t.square, {2, 2, 2}, 1, Ease::Linear);
       },
       0},
      {"a backdrop effect and a playing effect",
       [](FrameLoopTest& t) {
         t.PlayBackdrop();
         t.engine->CreateObject("Sparks").AddComponent<ParticleEffect>().Play();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one engine, so whatever the case before started has to go first. A leftover
    // tween or effect would hold the idle time at 0. Find gives null when the last case made no
    // such object.
    waiter->StopAllRoutines();
    engine->Tweens().KillTweensOf(*square);
    if (SceneObject* sparks = engine->Find("Sparks")) engine->DestroyImmediate(*sparks);
    if (SceneObject* snow = engine->Find("Snow")) engine->DestroyImmediate(*snow);
    engine->RunFrames(2, kFrame);  // settle: the last frame drew nothing
    c.start(*this);
    // These two ticks are the `2 * kFrame` taken off the 0.5 s wait in the table.
    engine->Tick(kFrame);
    engine->Tick(kFrame);
    EXPECT_NEAR(engine->IdleTime(kLongest), c.expected, 0.02);
  }
}

TEST_F(FrameLoopTest, SkippedTimeBringsTimersDue) {
  waiter->StartRoutine(waiter->WaitThenMark(5));
  engine->Tick(kFrame);
  // The cap of 10 lies above the 5 s wait, so the result is the routine's remaining time and not
  // the cap.
  const double slept = engine->IdleTime(10);
  EXPECT_NEAR(slept, 5, 0.05);
  // Moves the clock on by the time slept. A single ordinary tick must then be enough to resume the
  // routine, without stepping through the frames between.
  engine->SkipTime(slept);
  engine->Tick(kFrame);
  ASSERT_EQ(waiter->marks.size(), 1u);
}

TEST_F(FrameLoopTest, TheLoopWaitsWhileNothingMovesAndStepsOneFrameAfterAWait) {
  FrameLoop loop(*engine);
  // An arbitrary start in seconds; the checks depend on the differences between the times passed
  // in.
  double now = 100;
  // RunFrame returns how long to wait before the next frame: above 0 the caller may sleep, 0 means
  // go on at once.
  EXPECT_GT(loop.RunFrame(now), 0) << "nothing moves";
  // A key after a long sleep: the frame that handles it advances one frame period, not the
  // whole sleep, while the clocks take in the rest.
  const double before = engine->GetTime().ScaledTime();
  now += 3;
  square->SetLayoutPosition({20, 0});
  EXPECT_EQ(loop.RunFrame(now), 0) << "the picture changed";
  // Two measures of the same 3 s gap: DeltaTime is held to one frame period so that motion does
  // not jump, while ScaledTime grows by the full 3 s so that timers come due.
  EXPECT_NEAR(engine->GetTime().DeltaTime(), loop.FramePeriod(), 1e-6);
  EXPECT_NEAR(engine->GetTime().ScaledTime() - before, 3, 1e-6);
}

TEST_F(FrameLoopTest, ABackdropAloneRunsAtItsOwnRateAndMovesOnByTheTimeSlept) {
  PlayBackdrop();
  FrameLoop loop(*engine);
  double now = 100;
  loop.RunFrame(now);
  now += loop.FramePeriod();
  // One frame period after the first frame the loop asks for the backdrop's slower pace, since
  // nothing else moves.
  EXPECT_NEAR(loop.RunFrame(now), Engine::kAmbientPeriod, 1e-9);
  now += Engine::kAmbientPeriod;
  loop.RunFrame(now);
  // Unlike a wait in a still scene, this one reaches DeltaTime in full. Held to one frame period,
  // the snow would slow down whenever the loop slept.
  EXPECT_NEAR(engine->GetTime().DeltaTime(), Engine::kAmbientPeriod, 1e-6) << "the snow falls at its own speed";
  engine->Tweens().Scale(*square, {2, 2, 2}, 1, Ease::Linear);
  now += Engine::kAmbientPeriod;
  EXPECT_EQ(loop.RunFrame(now), 0) << "something moves: the display rate again";
}

// A host that paces its frames draws, waits, then presents: the frame log tells the three times
// apart, which the windowed benchmark reads.
TEST_F(FrameLoopTest, TheFrameLogTellsWhenThePictureWasShown) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() / "glyphora-frame-log-test.txt";
  // Set before the loop is built and cleared after it is gone, so the other tests in this process
  // do not log.
  setenv("GLYPHORA_FRAME_LOG", log.c_str(), 1);
  {
    FrameLoop loop(*engine);
    square->SetLayoutPosition({30, 0});
    EXPECT_EQ(loop.DrawFrame(100), 0);
    EXPECT_TRUE(engine->LastFrameDrawn());
    // Stands for the host's pacing wait between drawing and presenting. sleep_for lasts at least
    // the time asked, which gives the lower bound of 5'000'000 ns below.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    loop.Present();
  }
  unsetenv("GLYPHORA_FRAME_LOG");
  std::ifstream in(log);
  std::string word;
  long long end = 0, cpu = 0, started = 0, shown = 0;
  int drawn = 0, paced = 0;
  // The fields are read in the order they stand in the log line. This is an ASSERT because after a
  // failed read the checks below would compare zeros.
  ASSERT_TRUE(in >> word >> end >> cpu >> drawn >> paced >> started >> shown);
  std::filesystem::remove(log);
  EXPECT_EQ(word, "frame");
  EXPECT_EQ(drawn, 1);
  EXPECT_GE(shown - started, 5'000'000) << "shown after the wait";
  EXPECT_GE(end, shown);
  // A sleeping thread uses no processor time, so the CPU figure must stay below the span from
  // start to showing, which includes the sleep.
  EXPECT_LT(cpu, shown - started) << "the wait is no CPU";
}

}  // namespace
}  // namespace engine::test
