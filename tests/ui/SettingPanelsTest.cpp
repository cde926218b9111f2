/*
 * Builds the settings, language and tutorial panels in an engine, presses their buttons and checks
 * what they show, store and pass on. Panels open through the panel router or from the settings,
 * and each press runs a frame before the test looks at the result. Recorders and fakes sit in
 * static slots that the fixture fills before the panels are built and empties when it ends. The
 * panel pointers belong to the loaded scene, so a test that reloads the scene has to look them up
 * again before using them.
 */
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "board/BoardComponents.h"
#include "board/SpriteChangeController.h"
#include "data/GameDataManager.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollView.h"
#include "engine/components/Text.h"
#include "platform/GamesService.h"
#include "platform/UrlOpener.h"
#include "services/AudioManager.h"
#include "services/TextLocalizationController.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/settings/LanguageSettingUIController.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/dialogs/PopupUIController.h"
#include "platform/Log.h"
#include "services/LocalizationManager.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/hud/PlaySessionLink.h"
#include "ui/settings/SettingComponents.h"
#include "ui/settings/SettingUIController.h"
#include "ui/settings/TutorialUIController.h"

namespace glyphora::test {
namespace {

// Records a URL even when it refuses it, so a test can check both that the opening was tried and
// what the game did after it failed.
class RecordingOpener final : public platform::UrlOpener {
 public:
  bool Open(const std::string& url) override {
    urls.push_back(url);
    return opens;
  }
  std::vector<std::string> urls;
  bool opens = true;
};

// Notes the two switches the panels operate, in the order they are called. Regenerating the game
// and releasing the HUD do nothing here.
class RecordingSession final : public PlaySessionLink {
 public:
  void RegenerateGame() override {}
  void SetOnOffEvolveMode(bool isEvolveMode) override { evolveMode.push_back(isEvolveMode); }
  void SetOnOffInput(bool enabled) override { input.push_back(enabled); }
  void ReleaseHud(PlaySceneHud&) override {}
  std::vector<bool> evolveMode;
  std::vector<bool> input;
};

// A games service that answers at once. The flags set what it has to offer, and the counters tell
// a sign-in request apart from an achievements view that really opened.
class FakeGames final : public platform::GamesService {
 public:
  void Authenticate(std::function<void(bool)> onDone) override {
    ++signInRequests;
    // The state is updated before the callback runs, so a callback that asks IsSignedIn already
    // gets the new answer. The callback runs before Authenticate returns, so one button press
    // covers the sign-in and whatever follows it.
    signedIn = signInSucceeds;
    onDone(signInSucceeds);
  }
  bool IsSignedIn() const override { return signedIn; }
  std::string LocalUserId() const override { return signedIn ? "player" : ""; }
  bool ShowAchievements() override {
    // Only a view that can be shown is counted. Without one the call returns false and the counter
    // stays as it was.
    if (hasView) ++viewsShown;
    return hasView;
  }
  bool signedIn = false;
  bool signInSucceeds = false;
  bool hasView = true;
  int signInRequests = 0;
  int viewsShown = 0;
};

// The settings, language and tutorial templates over the loading overlay, with a record
// manager, a recording session link, URL opener and pad slot.
class SettingPanelsTest : public DialogTest {
 protected:
  // Sets the hooks and the player record before the panels are built, so the panels find them when
  // they start. The lookups sit in Find because the fatal assertions of GoogleTest cannot be used
  // in a constructor.
  SettingPanelsTest() {
    // The board components are registered only when the registry does not know them yet, with
    // SpriteChangeController taken as the sign that they are there.
    if (!engine->Registry().Knows("SpriteChangeController")) RegisterBoardComponents(engine->Registry());
    RegisterSettingComponents(engine->Registry());
    data = std::make_unique<GameDataManager>(engine->Preferences());
    GameDataManager::SetSharedInstance(data.get());
    data->LoadData();
    PlaySceneUIController::SetSessionLink(&session);
    platform::SetUrlOpener(&opener);
    HudPanelRouter::Get().controllerVisible = [this](bool isVisible) { padShown.push_back(isVisible); };
    // Gives the name PlayScene to a small scene with the same panels, so code that reloads the
    // play scene works here and can be counted. The first build below calls BuildPanels directly,
    // so sceneLoads stays 0 until a real load.
    engine->RegisterScene("PlayScene", [this](engine::Engine& e) {
      ++sceneLoads;
      BuildPanels(e);
    });
    BuildPanels(*engine);
    // Lets the new panels start before their shared instances are looked up.
    engine->RunFrames(1, kFrame);
    Find();
  }
  ~SettingPanelsTest() override {
    // This callback captures the fixture, so it is cleared before anything else goes.
    HudPanelRouter::Get().controllerVisible = nullptr;
    // The games service and the support address are static and outlive the fixture. Left set, they
    // would carry over into later tests, one of which expects no support address.
    SettingUIController::SetGamesService(nullptr);
    SettingUIController::SetSupportAddress("");
    platform::SetUrlOpener(nullptr);
    PlaySceneUIController::ClearSessionLink(&session);
    // The engine is destroyed while the shared data manager is still set, so panels being torn
    // down can still reach it. The pointer is cleared only afterwards.
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
  }

  static void BuildPanels(engine::Engine& e) {
    // A template that fails to load is reported with its path, and the loop goes on to the rest,
    // so one run names each one that is missing.
    for (const char* path : {"Prefabs/UI/Loading", "Prefabs/UI/Settings", "Prefabs/UI/Tutorial", "Prefabs/UI/Popup"}) {
      EXPECT_NE(e.Instantiate(path), nullptr) << path;
    }
  }

  // Reads the shared instances of the panels in the current scene. Call it again after each scene
  // load, because the earlier pointers belong to the scene that was replaced.
  void Find() {
    settings = SettingUIController::GetSharedInstance();
    language = LanguageSettingUIController::GetSharedInstance();
    tutorial = TutorialUIController::GetSharedInstance();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(language, nullptr);
    ASSERT_NE(tutorial, nullptr);
  }

  // Fails when the button is missing or when its Press returns false, so a press that had no
  // effect cannot pass unnoticed. The path is relative to the given panel.
  void Press(engine::SceneObject& panel, const std::string& path) {
    engine::SceneObject* object = panel.Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Press()) << path;
    engine->RunFrames(1, kFrame);
  }
  void PressSetting(const std::string& child) { Press(settings->Owner(), "BackgroundImage/" + child); }

  engine::SceneObject* Setting(const std::string& child) const { return settings->Owner().Find("BackgroundImage/" + child); }
  // Compares the text's id rather than the words on screen, so the checks do not depend on the
  // language that is loaded.
  std::string LabelId(const std::string& child) const {
    return Setting(child)->GetComponent<TextLocalizationController>()->LocalizationId();
  }
  int IconIndex(const std::string& child) const { return Setting(child)->GetComponent<SpriteChangeController>()->GetSpriteIndex(); }

  // A missing label gives an empty string, so the comparison in the test fails with a readable
  // message instead of following a null pointer.
  std::string DialogText(const std::string& child) const {
    engine::SceneObject* text = PopupUIController::SharedInstance()->Owner().Find("BackgroundImage/" + child);
    return text != nullptr ? text->GetComponent<engine::Text>()->GetText() : std::string();
  }

  // Opens the panel through the router, as the HUD does, and requires the router to report that a
  // panel took the request.
  void OpenSettings() {
    ASSERT_TRUE(HudPanelRouter::Get().OpenSettings());
    engine->RunFrames(1, kFrame);
  }

  std::unique_ptr<GameDataManager> data;
  RecordingSession session;
  RecordingOpener opener;
  std::vector<bool> padShown;
  int sceneLoads = 0;
  // Owned by the scene and set by Find. They become invalid when the scene is loaded again.
  SettingUIController* settings = nullptr;
  LanguageSettingUIController* language = nullptr;
  TutorialUIController* tutorial = nullptr;
};

TEST_F(SettingPanelsTest, PanelsStartHiddenAndParked) {
  for (engine::SceneObject* panel : {&settings->Owner(), &language->Owner(), &tutorial->Owner()}) {
    EXPECT_FALSE(panel->IsActiveSelf()) << panel->Path();
    // Besides being inactive, a closed panel is parked 5000 units up. Opening brings it back to 0.
    EXPECT_FLOAT_EQ(panel->LocalPosition().y, 5000) << panel->Path();
  }
  EXPECT_EQ(Setting("Text_Ver")->GetComponent<engine::Text>()->GetText(),
            "GLYPHORA Ver " + engine->Device().appVersion);
  EXPECT_TRUE(Setting("Android_Achievement")->IsActiveSelf());
}

TEST_F(SettingPanelsTest, OpeningShowsThePanelAndTheBackKeyClosesIt) {
  // Set before opening, because the panel picks its background sprite from the selected age when
  // it opens: index 3 here leads to sprite 3 below.
  data->_playerStat._selectedAgeIndex = 3;
  OpenSettings();
  EXPECT_TRUE(settings->IsShown());
  EXPECT_FLOAT_EQ(settings->Owner().LocalPosition().y, 0);
  EXPECT_EQ(settings->Owner().GetComponent<SpriteChangeController>()->GetSpriteIndex(), 3);
  EXPECT_EQ(LabelId("Language_Button/Text"), "Language_Eng");
  EXPECT_EQ(session.evolveMode, std::vector<bool>{false}) << "the magic wand's choice mode ends";
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Sounds/SFX/popup"});
  // The open panel holds one back key handler. Closing has to take it off again, or a later back
  // key would go to a panel that is no longer there.
  EXPECT_EQ(StackSize(), 1u);
  PressBack();
  EXPECT_FALSE(settings->IsShown());
  EXPECT_FLOAT_EQ(settings->Owner().LocalPosition().y, 5000);
  EXPECT_EQ(StackSize(), 0u);
}

TEST_F(SettingPanelsTest, MarkersFollowTheStoredControlTypeAndLeaveOthersAlone) {
  struct Case {
    int stored;
    bool swipeMarker;
    bool padMarker;
  };
  // Both markers start shown in the layout, so an unknown type shows that nothing changed.
  for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{0, true, true}, Case{7, true, true}}) {
    SCOPED_TRACE(c.stored);
    // The previous pass changed the markers, so both are shown again. Otherwise a pass that
    // changes nothing would inherit the last result.
    Setting("Button_SwipeType/Selected")->SetActive(true);
    Setting("Button_ButtonType/Selected")->SetActive(true);
    data->SetController(c.stored);
    OpenSettings();
    EXPECT_EQ(Setting("Button_SwipeType/Selected")->IsActiveSelf(), c.swipeMarker);
    EXPECT_EQ(Setting("Button_ButtonType/Selected")->IsActiveSelf(), c.padMarker);
    settings->CloseUI();
  }
}

TEST_F(SettingPanelsTest, ControlTypeButtonsStoreTheChoiceAndSwitchThePad) {
  OpenSettings();
  PressSetting("Button_ButtonType");
  // The pad is stored as 2 and the swipe control as 1.
  EXPECT_EQ(data->GetController(), 2);
  EXPECT_FALSE(Setting("Button_SwipeType/Selected")->IsActiveSelf());
  EXPECT_TRUE(Setting("Button_ButtonType/Selected")->IsActiveSelf());
  PressSetting("Button_SwipeType");
  EXPECT_EQ(data->GetController(), 1);
  EXPECT_TRUE(Setting("Button_SwipeType/Selected")->IsActiveSelf());
  EXPECT_FALSE(Setting("Button_ButtonType/Selected")->IsActiveSelf());
  EXPECT_EQ(padShown, (std::vector<bool>{true, false}));
  // The exact opposite of the pad list above: showing the pad switches the session's input off,
  // and going back to swipes switches it on.
  EXPECT_EQ(session.input, (std::vector<bool>{false, true}));
  // Reads the preferences as well as the manager, so a choice held just in memory would fail.
  EXPECT_EQ(engine->Preferences().GetInt("Controller", 0), 1);
}

TEST_F(SettingPanelsTest, SoundSwitchesToggleStoredMuteIconAndLabel) {
  // One sound switch, its preference key, and the label id expected in each state. The label names
  // what the next press does, so a muted switch carries the "On" text.
  struct Case {
    const char* button;
    const char* key;
    const char* mutedLabel;
    const char* onLabel;
  };
  for (const Case c : {Case{"SFX_Button", "IsSfxMute", "Setting_Sfx_On", "Setting_Sfx_Off"},
                       Case{"Sound_Button", "IsBgmMute", "Setting_Bgn_On", "Setting_Bgn_Off"}}) {
    SCOPED_TRACE(c.button);
    OpenSettings();
    const int before = engine->Preferences().GetInt(c.key, 0);
    // The expected icons and labels below hold only for a switch that starts unmuted, so the case
    // stops here if it does not.
    ASSERT_EQ(before, 0);
    PressSetting(c.button);
    EXPECT_EQ(engine->Preferences().GetInt(c.key, 0), 1);
    // Icon 1 is the muted picture and icon 0 the one for sound on.
    EXPECT_EQ(IconIndex(std::string(c.button) + "/Image"), 1);
    EXPECT_EQ(LabelId(std::string(c.button) + "/Text"), c.mutedLabel);
    PressSetting(c.button);
    EXPECT_EQ(engine->Preferences().GetInt(c.key, 0), before) << "two presses return to the first state";
    EXPECT_EQ(IconIndex(std::string(c.button) + "/Image"), 0);
    EXPECT_EQ(LabelId(std::string(c.button) + "/Text"), c.onLabel);
    settings->CloseUI();
  }
}

TEST_F(SettingPanelsTest, SwitchesShowTheStoredMuteStateFromTheFirstOpening) {
  struct Case {
    bool sfxMute;
    bool bgmMute;
    const char* sfxLabel;
    const char* bgmLabel;
  };
  // All four combinations are tried, so a panel that read one key for both switches, or mixed the
  // two up, would fail in the middle cases.
  for (const Case c : {Case{true, true, "Setting_Sfx_On", "Setting_Bgn_On"}, Case{true, false, "Setting_Sfx_On", "Setting_Bgn_Off"},
                       Case{false, true, "Setting_Sfx_Off", "Setting_Bgn_On"}, Case{false, false, "Setting_Sfx_Off", "Setting_Bgn_Off"}}) {
    SCOPED_TRACE(std::string(c.sfxLabel) + " " + c.bgmLabel);
    // Written before the scene loads, so the new panels have to take their state from the
    // preferences rather than from a press.
    engine->Preferences().SetInt("IsSfxMute", c.sfxMute ? 1 : 0);
    engine->Preferences().SetInt("IsBgmMute", c.bgmMute ? 1 : 0);
    engine->LoadScene("PlayScene");
    engine->RunFrames(2, kFrame);
    // The load replaced the panels, so the pointers from the constructor no longer serve.
    Find();
    OpenSettings();
    EXPECT_EQ(IconIndex("SFX_Button/Image"), c.sfxMute ? 1 : 0);
    EXPECT_EQ(IconIndex("Sound_Button/Image"), c.bgmMute ? 1 : 0);
    EXPECT_EQ(LabelId("SFX_Button/Text"), c.sfxLabel) << "the label names what a press does";
    EXPECT_EQ(LabelId("Sound_Button/Text"), c.bgmLabel);
    settings->CloseUI();
  }
}

TEST_F(SettingPanelsTest, ALayoutWithoutAStoredControlTypeTicksOnlySwipe) {
  // Swipes are what a store without a control type plays with.
  data->SetController(0);
  OpenSettings();
  EXPECT_TRUE(Setting("Button_SwipeType/Selected")->IsActiveSelf());
  EXPECT_FALSE(Setting("Button_ButtonType/Selected")->IsActiveSelf());
}

TEST_F(SettingPanelsTest, EscapeUrlSendsSpacesAsPercentTwenty) {
  // Spaces must become %20 and not a plus sign, because a mail program shows a plus in a mailto
  // link as it stands. A real plus is escaped too: "a+b" becomes "a%2Bb", and a line break becomes
  // %0A.
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case c : {Case{"a b", "a%20b"}, Case{"a+b", "a%2Bb"}, Case{"[x] y\n", "%5Bx%5D%20y%0A"},
                       Case{"Device OS : ", "Device%20OS%20%3A%20"}, Case{"", ""}}) {
    EXPECT_EQ(SettingUIController::EscapeURL(c.in), c.out) << c.in;
  }
}

TEST_F(SettingPanelsTest, HelpButtonOpensTheSupportMailWithTheDeviceDescription) {
  // Fixed device values make the whole URL predictable, so it can be compared as one string.
  engine->Device().operatingSystem = "Linux 6.1";
  engine->Device().model = "Test Box";
  engine->Device().appVersion = "2.3.4";
  SettingUIController::SetSupportAddress("help@example.org");
  OpenSettings();
  PressSetting("Help_Button");
  ASSERT_EQ(opener.urls.size(), 1u);
  const std::string stars = "*****************************************";
  // Just the subject and the body are escaped. The address and the separators between the parts
  // stay as they are, since they give the link its structure.
  EXPECT_EQ(opener.urls[0],
            "mailto:help@example.org?subject=" + SettingUIController::EscapeURL("[Glyphora] Player Support Request") +
                "&body=" +
                SettingUIController::EscapeURL("\n\n\n\n\n" + stars + "\nDevice OS : Linux 6.1\nDevice Model : Test Box\nGameVersion : 2.3.4\n" +
                                               stars));
  EXPECT_EQ(opener.urls[0].find(' '), std::string::npos);
  EXPECT_NE(opener.urls[0].find("Player%20Support%20Request"), std::string::npos);
  EXPECT_EQ(Sounds().back(), "Sounds/SFX/button");
  EXPECT_FALSE(PopupUIController::SharedInstance()->IsShowing()) << "the mail program took it: nothing more to say";
}

// A desktop without a mail program (xdg-open fails): the press still tells where to write.
TEST_F(SettingPanelsTest, HelpButtonShowsTheSupportAddressWhenNoMailProgramTakesTheMail) {
  opener.opens = false;
  SettingUIController::SetSupportAddress("help@example.org");
  OpenSettings();
  PressSetting("Help_Button");
  // The mail program is tried once even though it refuses, and the dialog comes after that.
  ASSERT_EQ(opener.urls.size(), 1u);
  const PopupUIController* dialog = PopupUIController::SharedInstance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsShowing());
  // The dialog reuses the help button's wording as its title, and its text is the plain address
  // for the player to copy.
  EXPECT_EQ(DialogText("TitleText"), LocalizationManager::GetSharedInstance().GetLocalizedString("Setting_Help"));
  EXPECT_EQ(DialogText("ScriptText"), "help@example.org");
}

TEST_F(SettingPanelsTest, WithoutASupportAddressTheHelpButtonSaysSoAndOpensNothing) {
  OpenSettings();
  PressSetting("Help_Button");
  EXPECT_TRUE(opener.urls.empty());
  const PopupUIController* dialog = PopupUIController::SharedInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_EQ(DialogText("ScriptText"), LocalizationManager::GetSharedInstance().GetLocalizedString("Setting_Help_None"));
  // The player sees the localized notice, and the log carries its own line about the missing
  // address.
  EXPECT_TRUE(platform::LogContains("no support address is set"));
}

TEST_F(SettingPanelsTest, AchievementsNeedASignedInPlayer) {
  struct Case {
    bool hasService;
    bool signedIn;
    bool signInSucceeds;
    bool hasView;
    int signInRequests;
    int viewsShown;
    bool notice;  // the dialog says the achievements are not available here
  };
  // A signed-in player gets the view at once. Otherwise one sign-in is asked for, and the view
  // follows in the same press if it succeeds. A refused sign-in shows neither view nor notice. The
  // notice is left for a service that has no view and for no service at all.
  for (const Case c : {Case{true, true, false, true, 0, 1, false}, Case{true, false, true, true, 1, 1, false},
                       Case{true, false, false, true, 1, 0, false}, Case{true, true, false, false, 0, 0, true},
                       Case{false, false, false, false, 0, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.hasService << c.signedIn << c.signInSucceeds << c.hasView);
    FakeGames games;
    games.signedIn = c.signedIn;
    games.signInSucceeds = c.signInSucceeds;
    games.hasView = c.hasView;
    SettingUIController::SetGamesService(c.hasService ? &games : nullptr);
    OpenSettings();
    PressSetting("Android_Achievement");
    EXPECT_EQ(games.signInRequests, c.signInRequests);
    EXPECT_EQ(games.viewsShown, c.viewsShown);
    PopupUIController* dialog = PopupUIController::SharedInstance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->IsShowing(), c.notice);
    if (c.notice) {
      EXPECT_EQ(DialogText("ScriptText"), LocalizationManager::GetSharedInstance().GetLocalizedString("Setting_Achievement_None"));
    }
    // Closed by hand, because a notice left open would make the next case find a dialog it did not
    // cause.
    dialog->SetOffPopupUI();
    settings->CloseUI();
    // The fake lives for one pass of the loop, so the panel must let go of it before the pass
    // ends.
    SettingUIController::SetGamesService(nullptr);
  }
}

TEST_F(SettingPanelsTest, TutorialButtonSwapsToTheTutorialWhoseCloseClearsFirstPlay) {
  // A fresh record counts as first play. Without this check the last expectations would also pass
  // on a record that never had the flag set.
  ASSERT_TRUE(data->GetIsFirstPlay());
  OpenSettings();
  PressSetting("Tutorial_Button");
  EXPECT_FALSE(settings->IsShown());
  EXPECT_TRUE(tutorial->IsShown());
  // The order shows the path: the settings open, the button clicks, and the tutorial opens.
  // Closing the settings adds no sound.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/SFX/popup", "Sounds/SFX/button", "Sounds/SFX/popup"}));
  EXPECT_EQ(StackSize(), 1u) << "only the tutorial's handler is left";
  Press(tutorial->Owner(), "BackgroundImage/OKButton");
  EXPECT_FALSE(tutorial->IsShown());
  EXPECT_FALSE(data->GetIsFirstPlay());
  EXPECT_EQ(StackSize(), 0u);
}

TEST_F(SettingPanelsTest, TutorialClosedByTheBackKeyAlsoClearsFirstPlay) {
  // Opened from the router without the settings, so the back key is the one thing that can clear
  // the flag here.
  ASSERT_TRUE(HudPanelRouter::Get().OpenTutorial());
  engine->RunFrames(1, kFrame);
  EXPECT_TRUE(tutorial->IsShown());
  PressBack();
  EXPECT_FALSE(tutorial->IsShown());
  // The fallback is 1, so a flag that was never written would read as first play and fail.
  EXPECT_EQ(engine->Preferences().GetInt("IsFirstPlay", 1), 0);
}

TEST_F(SettingPanelsTest, ScrollPositionIsOneAtTheTopAndClampedEverywhere) {
  const float content = 1200;
  EXPECT_FLOAT_EQ(LanguageSettingUIController::ScrollPositionFor(-85, content), 1);
  // The top lies at -85, and 395 units further down is half of the way for a content height of
  // 1200.
  EXPECT_FLOAT_EQ(LanguageSettingUIController::ScrollPositionFor(-85 - 395, content), 0.5f);
  // Runs from -10, above the top position, down to -2350, far below the end of the content, so
  // both limits are reached.
  for (int k = 0; k < 40; ++k) {
    const float position = LanguageSettingUIController::ScrollPositionFor(-10.0f - 60.0f * k, content);
    EXPECT_GE(position, 0);
    EXPECT_LE(position, 1);
  }
  EXPECT_FLOAT_EQ(LanguageSettingUIController::ScrollPositionFor(-500, 300), 1) << "a list shorter than the view";
}

TEST_F(SettingPanelsTest, LanguageChooserMarksTheLanguageInUse) {
  // An index outside the fourteen languages loads the English table: the chooser says English.
  struct Case {
    int stored;
    int marked;
    const char* title;
  };
  // Covers a middle index, the first and last valid ones, and three outside the range. Index 14 is
  // the first one past the end, which a bound that is off by one would let through.
  const Case cases[] = {{9, 9, "Language_Ita"}, {0, 0, "Language_Eng"}, {13, 13, "Language_Vtm"},
                        {20, 0, "Language_Eng"}, {14, 0, "Language_Eng"}, {-3, 0, "Language_Eng"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    LocalizationManager::GetSharedInstance().LoadScript(c.stored);
    OpenSettings();
    PressSetting("Language_Button");
    EXPECT_TRUE(language->IsShown());
    EXPECT_TRUE(settings->IsShown()) << "the settings stay open beneath";
    // One handler for the settings and one for the chooser above them. The back key takes just the
    // top one.
    EXPECT_EQ(StackSize(), 2u);
    engine::SceneObject& owner = language->Owner();
    const std::string content = "BackgroundImage/Scroll View/Viewport/Content/";
    const engine::Vec2 button = owner.Find(content + "LanguageButton" + std::to_string(c.marked))->LayoutPosition();
    const engine::Vec2 marker = owner.Find(content + "Image_Selected")->LayoutPosition();
    EXPECT_FLOAT_EQ(marker.x, 8.5f);
    // The marker sits at a fixed x and 3.5 units above the button's y, so it follows the button of
    // the marked language.
    EXPECT_FLOAT_EQ(marker.y, button.y + 3.5f);
    const engine::ScrollView* list = owner.Find("BackgroundImage/Scroll View")->GetComponent<engine::ScrollView>();
    // The list counts the other way round from ScrollPositionFor: a button at the top gives 1
    // there and 0 here.
    EXPECT_FLOAT_EQ(list->NormalizedPosition(),
                    1 - LanguageSettingUIController::ScrollPositionFor(button.y, list->Content()->Rect().size.y));
    EXPECT_EQ(owner.Find("BackgroundImage/Text_Title")->GetComponent<TextLocalizationController>()->LocalizationId(), c.title);
    PressBack();
    EXPECT_FALSE(language->IsShown());
    EXPECT_TRUE(settings->IsShown());
    EXPECT_EQ(StackSize(), 1u);
    // Closes the settings too, so the next case starts with no open panels and the expected stack
    // sizes hold again.
    PressBack();
  }
}

TEST_F(SettingPanelsTest, ChoosingALanguageStoresItAndReloadsThePlaySceneEvenTheSameOne) {
  // The second pass picks the language already in use, which still has to be stored and still has
  // to reload the scene.
  for (const int choice : {5, 5}) {
    SCOPED_TRACE(choice);
    const int loadsBefore = sceneLoads;
    OpenSettings();
    PressSetting("Language_Button");
    Press(language->Owner(), "BackgroundImage/Scroll View/Viewport/Content/LanguageButton" + std::to_string(choice));
    // The fallback of -1 is no valid language, so a choice that was never stored cannot look like
    // a match.
    EXPECT_EQ(engine->Preferences().GetInt(LocalizationManager::kIndexKey, -1), choice);
    EXPECT_EQ(LocalizationManager::GetSharedInstance().GetLocalIndex(), choice);
    // The reload is given a few frames to happen, and it must have happened exactly once.
    engine->RunFrames(3, kFrame);
    EXPECT_EQ(sceneLoads, loadsBefore + 1);
    // The panels pressed above went with the old scene, so the new ones are looked up before they
    // are checked.
    Find();
    EXPECT_FALSE(settings->IsShown()) << "the reloaded scene starts with its panels hidden";
  }
}

}  // namespace
}  // namespace glyphora::test
