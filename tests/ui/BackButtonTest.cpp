/*
 * Checks the stack of back-key handlers and the callbacks it holds. Small components write their
 * owner's name and operation into one journal, so a test reads there which handlers ran and in
 * what order. Handlers are pushed through the shared manager, the back key is pressed, and the
 * journal and a copy of the stack are compared with what is expected. The callbacks compare by
 * owner and operation, which lets a caller remove a handler with a newly built equal one.
 */
#include "ui/dialogs/AndroidBackButtonManager.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

// A scene component whose operations write what ran into a shared journal.
class Probe final : public engine::ComponentOf<Probe> {
 public:
  // Must be set before an operation runs, since the operations write through it without a check.
  std::vector<std::string>* journal = nullptr;
  void Open() { journal->push_back(Owner().Name() + ".Open"); }
  void Close() { journal->push_back(Owner().Name() + ".Close"); }
  // A handler that keeps its panel up: it pushes itself again.
  void Swallow() {
    journal->push_back(Owner().Name() + ".Swallow");
    // A key press takes one entry off and this push adds one, so the stack keeps its size and the
    // next press lands here again.
    AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(*this, &Probe::Swallow));
  }
};

class BackButtonTest : public test::DialogTest {
 protected:
  Probe& MakeProbe(const std::string& name) {
    Probe& probe = engine->CreateObject(name).AddComponent<Probe>();
    probe.journal = &journal;
    return probe;
  }
  AndroidBackButtonManager& Manager() { return AndroidBackButtonManager::GetSharedInstance(); }
  std::vector<VoidCallback> Stack() { return Manager().BackButtonEvents(); }

  std::vector<std::string> journal;
};

TEST_F(BackButtonTest, CallbacksAreEqualByOwnerAndOperation) {
  Probe& a = MakeProbe("A");
  Probe& b = MakeProbe("B");
  EXPECT_EQ(VoidCallback::Bind(a, &Probe::Open), VoidCallback::Bind(a, &Probe::Open)) << "built anew, still equal";
  EXPECT_NE(VoidCallback::Bind(a, &Probe::Open), VoidCallback::Bind(a, &Probe::Close));
  EXPECT_NE(VoidCallback::Bind(a, &Probe::Open), VoidCallback::Bind(b, &Probe::Open));
  // The two lambdas have different types, so the match can only come from the owner and the name.
  EXPECT_EQ(VoidCallback::Named(a, "Open", [] {}), VoidCallback::Named(a, "Open", [] {}));
  EXPECT_NE(VoidCallback::Named(a, "Open", [] {}), VoidCallback::Bind(a, &Probe::Open));
  EXPECT_EQ(VoidCallback(), VoidCallback());
  EXPECT_NE(VoidCallback(), VoidCallback::Bind(a, &Probe::Open));
  EXPECT_TRUE(VoidCallback().IsEmpty());
}

TEST_F(BackButtonTest, CallbackOfAGoneOwnerNeverRuns) {
  Probe& a = MakeProbe("A");
  const VoidCallback open = VoidCallback::Bind(a, &Probe::Open);
  open();
  engine->DestroyImmediate(a.Owner());
  EXPECT_FALSE(open.IsAlive());
  open();
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Open"}));

  // An object made afterwards is another owner, whatever its address.
  Probe& later = MakeProbe("A");
  // The new owner also has the name A, so an equal name does not make the callbacks equal either.
  EXPECT_NE(open, VoidCallback::Bind(later, &Probe::Open));
}

TEST_F(BackButtonTest, RemoveTakesTheOldestEqualHandler) {
  Probe& a = MakeProbe("A");
  Probe& b = MakeProbe("B");
  const VoidCallback handlerA = VoidCallback::Bind(a, &Probe::Close);
  const VoidCallback handlerB = VoidCallback::Bind(b, &Probe::Close);
  Manager().SetBackButtonEvent(handlerA);
  Manager().SetBackButtonEvent(handlerB);
  Manager().SetBackButtonEvent(VoidCallback::Bind(a, &Probe::Close));

  Manager().RemoveBackButtonEvent(VoidCallback::Bind(a, &Probe::Close));
  // The stack was A, B, A with the newest last. Taking the oldest A leaves B, A; taking the newest
  // would have left A, B.
  EXPECT_EQ(Stack(), (std::vector<VoidCallback>{handlerB, handlerA}));

  // The owner is right but the operation is not, and both must match for a removal.
  Manager().RemoveBackButtonEvent(VoidCallback::Bind(b, &Probe::Open));
  EXPECT_EQ(Stack().size(), 2u) << "removing a handler that is not there changes nothing";

  Manager().ClearBackButtonEvent();
  EXPECT_TRUE(Stack().empty());
}

TEST_F(BackButtonTest, BackKeyRunsTheTopHandlerAndNeverRemovesTheLastOne) {
  Probe& scene = MakeProbe("Scene");
  Probe& panel = MakeProbe("Panel");
  Manager().SetBackButtonEvent(VoidCallback::Bind(scene, &Probe::Open));
  Manager().SetBackButtonEvent(VoidCallback::Bind(panel, &Probe::Close));

  PressBack();
  EXPECT_EQ(journal, (std::vector<std::string>{"Panel.Close"}));
  EXPECT_EQ(Stack().size(), 1u);

  // Only the scene's handler is left. It runs on both presses and stays, so the journal gains two
  // equal lines.
  PressBack();
  PressBack();
  EXPECT_EQ(journal, (std::vector<std::string>{"Panel.Close", "Scene.Open", "Scene.Open"}));
  EXPECT_EQ(Stack(), (std::vector<VoidCallback>{VoidCallback::Bind(scene, &Probe::Open)}));

  engine->RunFrames(3, test::kFrame);
  EXPECT_EQ(journal.size(), 3u) << "no key, nothing runs";
}

TEST_F(BackButtonTest, HandlerThatPushesItselfSwallowsTheKey) {
  Probe& scene = MakeProbe("Scene");
  Probe& notice = MakeProbe("Notice");
  Manager().SetBackButtonEvent(VoidCallback::Bind(scene, &Probe::Open));
  Manager().SetBackButtonEvent(VoidCallback::Bind(notice, &Probe::Swallow));
  PressBack();
  PressBack();
  EXPECT_EQ(journal, (std::vector<std::string>{"Notice.Swallow", "Notice.Swallow"}));
  EXPECT_EQ(Stack().size(), 2u);
}

TEST_F(BackButtonTest, BackKeyWithNoHandlerDoesNothing) {
  PressBack();
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(journal.empty());
}

TEST_F(BackButtonTest, HandlersOfAnUnloadedSceneAreDroppedAndNeverRun) {
  // This builder runs on each load, so each load makes a new probe and pushes one handler for it.
  engine->RegisterScene("PlayScene", [this](engine::Engine& e) {
    Probe& probe = e.CreateObject("Scene").AddComponent<Probe>();
    probe.journal = &journal;
    AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(probe, &Probe::Open));
  });
  engine->LoadScene("PlayScene");
  engine->RunFrames(1, test::kFrame);
  AndroidBackButtonManager* manager = &Manager();
  ASSERT_EQ(Stack().size(), 1u);

  // Loading the scene again: the old scene's handler goes with its object; the new one is alone.
  engine->LoadScene("PlayScene");
  engine->RunFrames(1, test::kFrame);
  EXPECT_EQ(&Manager(), manager) << "the manager survives scene loads";
  // A handler left over from the first load would make this 2.
  EXPECT_EQ(Stack().size(), 1u);
  PressBack();
  EXPECT_EQ(journal, (std::vector<std::string>{"Scene.Open"}));
  EXPECT_EQ(Stack().size(), 1u);
}

}  // namespace
}  // namespace glyphora
