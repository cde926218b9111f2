/*
 * Opens the shared popup dialog through its controller and checks what the player would see, hear
 * and trigger. The fixture places the popup template, binds the dialog's callbacks to a small
 * Session component and forgets the sounds made so far. A test then opens a one-button or
 * two-button dialog, taps a button or presses the back key, and compares labels, positions,
 * sounds, the session's journal and the stack of back-key handlers. The journal and the handler
 * stack carry most of the proof: the first shows which callbacks ran and in what order, the second
 * that a dialog leaves exactly the handlers it should.
 */
#include "ui/dialogs/PopupUIController.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

// Stands in for the play session (the magic-wand mode) and the callers of the dialog.
class Session final : public engine::ComponentOf<Session> {
 public:
  // Callbacks append here as they run, so an empty journal proves that none ran.
  std::vector<std::string> journal;
  bool evolveMode = false;
  // Optional extra work for the yes callback, used to open another dialog from inside it.
  std::function<void()> onYes;

  void LeaveEvolveMode() { evolveMode = false; }
  void Yes() {
    // Records whether the dialog is still up at the moment of the call. This is how a test can
    // tell that the callback runs before the dialog closes.
    journal.push_back("yes while " + std::string(PopupUIController::SharedInstance()->IsShowing() ? "showing" : "hidden"));
    if (onYes) onYes();
  }
  void No() { journal.push_back("no"); }
  void Quit() { journal.push_back("quit dialog"); }
};

class PopupTest : public test::DialogTest {
 protected:
  // The order matters: Object searches below root, the controller is taken from popup, and the
  // callback needs the session. The sounds are cleared last, so that Sounds() reports just what
  // the test itself causes.
  PopupTest() {
    root = &Place("Prefabs/UI/Popup");
    popup = &Object("PopupUI");
    controller = popup->GetComponent<PopupUIController>();
    session = &engine->CreateObject("Session").AddComponent<Session>();
    // This callback is set on the class, not on one dialog, so each test binds it anew to its own
    // session.
    PopupUIController::SetLeaveEvolveModeCallback(VoidCallback::Bind(*session, &Session::LeaveEvolveMode));
    audio->oneShots.clear();
  }

  // Takes a path below root. Hidden parts have to be found too, since tests ask for a NoButton
  // that is switched off.
  engine::SceneObject& Object(const std::string& path) {
    engine::SceneObject* object = root->Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  const engine::Text& Label(const std::string& path) { return *Object(path).GetComponent<engine::Text>(); }
  // Looks at the part's own switch, not at its parents: a button can count as active here while
  // the whole dialog is hidden.
  bool Active(const std::string& path) { return Object(path).IsActiveSelf(); }
  // Press must report success, so a tap that the button refuses fails the test.
  void Tap(const std::string& path) { EXPECT_TRUE(Object(path).GetComponent<engine::Button>()->Press()) << path; }

  // Looks up the expected string in the current language, so the comparisons hold whichever
  // language is loaded.
  std::string Text(const char* id) { return LocalizationManager::GetSharedInstance().GetLocalizedString(id); }
  // Makes a new callback on each call. Callbacks compare equal by target and method, which the
  // handler stack checks rely on.
  VoidCallback Yes() { return VoidCallback::Bind(*session, &Session::Yes); }
  VoidCallback No() { return VoidCallback::Bind(*session, &Session::No); }

  // Titles and texts go in as finished strings, but captions go in as ids that the controller
  // translates. The labels checked in the tests show both.
  void OpenTwoButton() {
    controller->SetOnPopupUI(Text("Pop_Quit_Title"), Text("Pop_Quit_Text"), "Pop_Restart_Yes", "Pop_Restart_No", Yes(), No());
  }
  // Uses literal words for title and text, which must reach the labels unchanged.
  void OpenOneButton() { controller->SetOnPopupUI("Notice", "Something happened.", "Button_OK", Yes()); }

  engine::SceneObject* root = nullptr;
  engine::SceneObject* popup = nullptr;
  PopupUIController* controller = nullptr;
  Session* session = nullptr;
};

TEST_F(PopupTest, StartsHiddenWithTheRestartTextsInTheCurrentLanguage) {
  EXPECT_EQ(PopupUIController::SharedInstance(), controller);
  EXPECT_FALSE(popup->IsActiveSelf());
  // A closed dialog is both inactive and moved to its hidden position; the tests check the two
  // separately.
  EXPECT_EQ(popup->LocalPosition(), PopupUIController::kHiddenPosition);
  EXPECT_FALSE(controller->IsShowing());
  EXPECT_EQ(Label("PopupUI/BackgroundImage/TitleText").GetText(), Text("Pop_Restart_Title"));
  EXPECT_EQ(Label("PopupUI/BackgroundImage/ScriptText").GetText(), Text("Pop_Restart_Text01"));
  EXPECT_EQ(Label("PopupUI/BackgroundImage/YesButton/Text").GetText(), Text("Pop_Restart_Yes"));
  EXPECT_EQ(Label("PopupUI/BackgroundImage/NoButton/Text").GetText(), Text("Pop_Restart_No"));
  EXPECT_EQ(Label("PopupUI/BackgroundImage/TitleText").Font(), "Font/Roboto-Bold");
  EXPECT_EQ(Label("PopupUI/BackgroundImage/ScriptText").Font(), "Font/Roboto-Light");
  // A dialog that has not been opened must hold no back-key handler, or it would swallow the key
  // from the scene.
  EXPECT_EQ(StackSize(), 0u);
  EXPECT_FALSE(platform::LogContains("PopupUIController: missing")) << "the template has every part";
}

TEST_F(PopupTest, TwoButtonDialogOpensInOrder) {
  session->evolveMode = true;
  OpenTwoButton();

  EXPECT_FALSE(session->evolveMode) << "the magic-wand mode is left";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/SFX/popup"}));
  EXPECT_TRUE(popup->IsActiveSelf());
  EXPECT_EQ(popup->LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(Label("PopupUI/BackgroundImage/TitleText").GetText(), Text("Pop_Quit_Title"));
  EXPECT_EQ(Label("PopupUI/BackgroundImage/ScriptText").GetText(), Text("Pop_Quit_Text"));
  EXPECT_TRUE(Active("PopupUI/BackgroundImage/YesButton"));
  EXPECT_TRUE(Active("PopupUI/BackgroundImage/NoButton"));
  EXPECT_TRUE(Active("PopupUI/BackgroundImage/DivideLine_V"));
  EXPECT_EQ(Object("PopupUI/BackgroundImage/YesButton").LayoutPosition(), PopupUIController::kTwoButtonYesPosition);
  const engine::Text& yes = Label("PopupUI/BackgroundImage/YesButton/Text");
  const engine::Text& no = Label("PopupUI/BackgroundImage/NoButton/Text");
  EXPECT_EQ(yes.GetText(), Text("Pop_Restart_Yes"));
  EXPECT_EQ(no.GetText(), Text("Pop_Restart_No"));
  EXPECT_EQ(yes.GetColor(), (engine::Color{55.0f / 255, 168.0f / 255, 233.0f / 255, 1}));
  EXPECT_EQ(no.GetColor(), (engine::Color{242.0f / 255, 108.0f / 255, 79.0f / 255, 1}));
  // Compares the whole stack, so a second handler or a handler of the one-button kind would fail
  // as well.
  EXPECT_EQ(AndroidBackButtonManager::GetSharedInstance().BackButtonEvents(),
            (std::vector<VoidCallback>{VoidCallback::Bind(*controller, &PopupUIController::BackButtonEvent)}));
}

TEST_F(PopupTest, CaptionColoursCanBeGiven) {
  const engine::Color green{0, 1, 0, 1};
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  // The two optional colours follow the callbacks, yes first and then no.
  controller->SetOnPopupUI("T", "S", "Pop_New_Yes", "Pop_New_No", Yes(), No(), green, grey);
  EXPECT_EQ(Label("PopupUI/BackgroundImage/YesButton/Text").GetColor(), green);
  EXPECT_EQ(Label("PopupUI/BackgroundImage/NoButton/Text").GetColor(), grey);
  EXPECT_EQ(Label("PopupUI/BackgroundImage/YesButton/Text").GetText(), Text("Pop_New_Yes"));
}

// One button to tap and the journal expected afterwards.
struct PressCase {
  const char* button;
  std::vector<std::string> journal;
};

class PopupPress : public PopupTest, public ::testing::WithParamInterface<PressCase> {};

// Runs once for each button. The entry "yes while showing" proves the order: had the dialog closed
// first, the session would have written "yes while hidden".
TEST_P(PopupPress, ButtonPlaysItsSoundRunsItsCallbackWhileShowingThenCloses) {
  OpenTwoButton();
  // Drops the opening sound, so the button's own sound is the single one left to compare.
  audio->oneShots.clear();
  Tap(GetParam().button);
  EXPECT_EQ(session->journal, GetParam().journal);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/SFX/button"}));
  EXPECT_FALSE(controller->IsShowing());
  EXPECT_FALSE(popup->IsActiveSelf());
  EXPECT_EQ(popup->LocalPosition(), PopupUIController::kHiddenPosition);
  EXPECT_EQ(StackSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PopupPress,
                         ::testing::Values(PressCase{"PopupUI/BackgroundImage/YesButton", {"yes while showing"}},
                                           PressCase{"PopupUI/BackgroundImage/NoButton", {"no"}}));

TEST_F(PopupTest, ButtonWithAnEmptyCallbackOnlyPlaysItsSoundAndCloses) {
  // An empty callback is a valid argument; pressing its button must still close the dialog.
  controller->SetOnPopupUI("T", "S", "Pop_Restart_Yes", "Pop_Restart_No", VoidCallback(), VoidCallback());
  audio->oneShots.clear();
  Tap("PopupUI/BackgroundImage/YesButton");
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/SFX/button"}));
  EXPECT_FALSE(controller->IsShowing());
}

TEST_F(PopupTest, CallbackThatOpensANewDialogKeepsItOpen) {
  // The second dialog opens while the first one's press is still being handled. The closing step
  // that follows the callback must then leave the new dialog alone.
  session->onYes = [this] { OpenOneButton(); };
  OpenTwoButton();
  Tap("PopupUI/BackgroundImage/YesButton");
  EXPECT_TRUE(controller->IsShowing());
  EXPECT_FALSE(Active("PopupUI/BackgroundImage/NoButton")) << "the new one-button dialog is up";
  // The first dialog's handler is gone and the new one's is in place. A late close would have
  // emptied this stack.
  EXPECT_EQ(AndroidBackButtonManager::GetSharedInstance().BackButtonEvents(),
            (std::vector<VoidCallback>{VoidCallback::Bind(*controller, &PopupUIController::SingleButtonBackButtonEvent)}));
}

TEST_F(PopupTest, OneButtonDialogNeitherSoundsNorLeavesTheWandMode) {
  session->evolveMode = true;
  OpenOneButton();
  EXPECT_TRUE(session->evolveMode);
  // The opening sound belongs to the two-button dialog; this one stays silent.
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(controller->IsShowing());
  EXPECT_EQ(Label("PopupUI/BackgroundImage/TitleText").GetText(), "Notice");
  EXPECT_TRUE(Active("PopupUI/BackgroundImage/YesButton"));
  EXPECT_FALSE(Active("PopupUI/BackgroundImage/NoButton"));
  EXPECT_FALSE(Active("PopupUI/BackgroundImage/DivideLine_V"));
  EXPECT_EQ(Object("PopupUI/BackgroundImage/YesButton").LayoutPosition(), PopupUIController::kOneButtonYesPosition);
  EXPECT_EQ(Label("PopupUI/BackgroundImage/YesButton/Text").GetText(), Text("Button_OK"));
  EXPECT_EQ(Label("PopupUI/BackgroundImage/YesButton/Text").GetColor(), (engine::Color{55.0f / 255, 168.0f / 255, 233.0f / 255, 1}));

  Tap("PopupUI/BackgroundImage/YesButton");
  EXPECT_EQ(session->journal, (std::vector<std::string>{"yes while showing"}));
  EXPECT_FALSE(controller->IsShowing());
}

TEST_F(PopupTest, BackKeyLeavesATwoButtonDialogOpenAndTheStackAsItWas) {
  // Stands for a scene that already has its own handler underneath the dialog's.
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(*session, &Session::Quit));
  OpenTwoButton();
  const std::vector<VoidCallback> before = AndroidBackButtonManager::GetSharedInstance().BackButtonEvents();
  ASSERT_EQ(before.size(), 2u);
  PressBack();
  // The second press matters: if the first had removed the dialog's handler, this one would reach
  // Quit and leave "quit dialog" in the journal.
  PressBack();
  EXPECT_TRUE(controller->IsShowing());
  EXPECT_TRUE(session->journal.empty()) << "neither callback ran";
  EXPECT_EQ(AndroidBackButtonManager::GetSharedInstance().BackButtonEvents(), before);
}

TEST_F(PopupTest, BackKeyClosesAOneButtonDialogWithoutItsCallback) {
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(*session, &Session::Quit));
  OpenOneButton();
  PressBack();
  EXPECT_FALSE(controller->IsShowing());
  // Shows two things at once: the yes callback did not run, and the key press did not go on to the
  // scene's Quit handler.
  EXPECT_TRUE(session->journal.empty());
  EXPECT_EQ(StackSize(), 1u) << "only the scene's handler is left";
}

TEST_F(PopupTest, OpeningOverAnotherDialogReplacesItAndItsHandler) {
  OpenOneButton();
  OpenTwoButton();
  // One sound for two openings, because the one-button dialog makes none.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/SFX/popup"}));
  EXPECT_EQ(AndroidBackButtonManager::GetSharedInstance().BackButtonEvents(),
            (std::vector<VoidCallback>{VoidCallback::Bind(*controller, &PopupUIController::BackButtonEvent)}));
  // The replaced dialog's callbacks are dropped without running.
  controller->SetOnPopupUI("T", "S", "Button_Yes", "Button_No", VoidCallback(), VoidCallback());
  // The dialog now on screen has empty callbacks, so a journal entry could come only from one of
  // the dialogs it replaced.
  Tap("PopupUI/BackgroundImage/NoButton");
  EXPECT_TRUE(session->journal.empty());
}

TEST_F(PopupTest, RaisedPanelReturnsToTheMiddleOnClose) {
  OpenTwoButton();
  // Moves the panel inside the dialog, not the dialog object, whose own position tells shown from
  // hidden.
  controller->SetPopUpPositionY(200);
  EXPECT_EQ(Object("PopupUI/BackgroundImage").LayoutPosition(), (engine::Vec2{0, 200}));
  controller->SetOffPopupUI();
  OpenTwoButton();
  // Looked at after opening again, so a raise made for one dialog is shown not to carry over to
  // the next.
  EXPECT_EQ(Object("PopupUI/BackgroundImage").LayoutPosition(), (engine::Vec2{0, 0}));
  EXPECT_TRUE(session->journal.empty()) << "closing runs no callback";
}

TEST_F(PopupTest, DialogGoneWithItsSceneClearsTheSharedInstance) {
  // This destroys the popup and its controller too, so the fixture's pointers to them must not be
  // used afterwards.
  engine->DestroyImmediate(*root);
  EXPECT_EQ(PopupUIController::SharedInstance(), nullptr);
}

}  // namespace
}  // namespace glyphora
