// The social SDK's start and its cover over the game, with a stand-in SDK in the phone's place.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "platform/Log.h"
#include "platform/SocialSdk.h"
#include "session/SocialSdkMgr.h"

namespace glyphora::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// How the fake SDK behaves: up from the beginning, up once AnswerInit is called, or still not up
// after it has answered.
enum class Start { AlreadyUp, UpLater, Fails };

// Init stores both callbacks and calls neither, so the test decides when the SDK answers and when
// it covers the game.
class FakeSocialSdk final : public platform::SocialSdk {
 public:
  explicit FakeSocialSdk(Start start) : start(start), initialized(start == Start::AlreadyUp) {}
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> onInitialized, HideGameCallback onHideGame) override {
    ++initRequests;
    finishInit = std::move(onInitialized);
    hideGame = std::move(onHideGame);
  }
  void ActivateApp() override { ++activations; }
  // The SDK's answer arrives on a later frame.
  void AnswerInit() {
    // Fails also gets its callback, but with initialized still false, so the component can tell
    // failure from success only by asking IsInitialized.
    initialized = start == Start::UpLater;
    if (finishInit) finishInit();
  }

  Start start;
  bool initialized;
  int initRequests = 0;
  int activations = 0;
  std::function<void()> finishInit;
  HideGameCallback hideGame;
};

// Probe for the engine's timed waits: done turns true only when the wait has run out.
class Timer final : public engine::ComponentOf<Timer> {
 public:
  engine::Routine Wait(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    done = true;
  }
  bool done = false;
};

class SocialSdkMgrTest : public ::testing::Test {
 protected:
  SocialSdkMgrTest() {
    platform::SetLogEcho(false);
    NewEngine();
  }
  // A fresh engine whose one scene holds the component, as both scenes of the game do.
  void NewEngine() {
    // The log is emptied for each engine, so a failure line from an earlier case cannot satisfy
    // LogContains in the next.
    platform::ClearLog();
    engine = std::make_unique<engine::Engine>(engine::EngineConfig{});
    // Registering only stores the recipe. The component is created by LoadScene, which leaves the
    // test time to install its fake SDK first.
    engine->RegisterScene("Scene", [](engine::Engine& e) { e.CreateObject("SocialSdkMgr").AddComponent<SocialSdkMgr>(); });
  }
  ~SocialSdkMgrTest() override {
    // The fake is a local of the test body and no longer exists here, so the pointer is cleared
    // before the engine is torn down.
    platform::SetSocialSdk(nullptr);
    engine.reset();
  }

  std::unique_ptr<engine::Engine> engine;
};

TEST_F(SocialSdkMgrTest, ReportsOneActivationOnceTheSdkIsUpAndSurvivesSceneLoads) {
  struct Case {
    Start start;
    int activations;
    bool failureLogged;
  };
  const Case cases[] = {{Start::AlreadyUp, 1, false}, {Start::UpLater, 1, false}, {Start::Fails, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.start));
    NewEngine();
    FakeSocialSdk sdk(c.start);
    platform::SetSocialSdk(&sdk);
    engine->LoadScene("Scene");
    engine->RunFrames(2, kFrame);
    // An SDK that is already up must not be asked to start again; the other two cases ask exactly
    // once.
    EXPECT_EQ(sdk.initRequests, c.start == Start::AlreadyUp ? 0 : 1);
    if (c.start != Start::AlreadyUp) {
      EXPECT_EQ(sdk.activations, 0) << "not before the SDK has answered";
      sdk.AnswerInit();
    }
    EXPECT_EQ(sdk.activations, c.activations);
    EXPECT_EQ(platform::LogContains("Failed to Initialize the Social SDK"), c.failureLogged);
    // The scene loaded again brings a second component, which goes away at once.
    engine->LoadScene("Scene");
    engine->RunFrames(2, kFrame);
    // The surviving instance must be the very component found in the scene, and the second load
    // must add neither an activation nor another start request.
    EXPECT_EQ(SocialSdkMgr::Instance(), engine->Find("SocialSdkMgr")->GetComponent<SocialSdkMgr>());
    EXPECT_EQ(sdk.activations, c.activations);
    EXPECT_LE(sdk.initRequests, 1);
    // The engine goes first, while sdk still exists, and the pointer is cleared before sdk leaves
    // scope at the end of this pass.
    engine.reset();
    platform::SetSocialSdk(nullptr);
  }
}

TEST_F(SocialSdkMgrTest, TimedRoutinesStandStillWhileTheSdkCoversTheGame) {
  FakeSocialSdk sdk(Start::UpLater);
  platform::SetSocialSdk(&sdk);
  engine->LoadScene("Scene");
  engine->RunFrames(1, kFrame);
  sdk.AnswerInit();
  Timer& timer = engine->CreateObject("Timer").AddComponent<Timer>();
  // The 0.5 s wait has about 0.25 s left when the cover appears. The 2 s under the cover add
  // nothing, and the last 0.3 s bring the total to about 0.55 s, enough to finish it.
  timer.StartRoutine(timer.Wait(0.5f));
  engine->RunSeconds(0.25f, kFrame);
  // The argument says whether the game is visible: false stops the time scale at 0, true brings it
  // back to 1.
  sdk.hideGame(false);
  EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0);
  engine->RunSeconds(2, kFrame);
  EXPECT_FALSE(timer.done) << "the wait stood still under the SDK's interface";
  sdk.hideGame(true);
  EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1);
  engine->RunSeconds(0.3f, kFrame);
  EXPECT_TRUE(timer.done);
}

}  // namespace
}  // namespace glyphora::test
