/*
 * Runs the start of the game end to end and checks what the player and the stored data see
 * afterwards. A test usually launches, opens the play scene, answers the recorded HTTP requests
 * and then looks at the manager, the dialogs and the requests sent. Calling Launch again within a
 * test plays a later start of the same installation, so stored flags, versions and scores carry
 * over. Requests stay open until the test answers them, which lets it look at the state in
 * between. RestoreTest adds server records and dialog text, UpdatePromptTest a recording URL
 * opener.
 */
#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "data/Base64.h"
#include "data/Constants_Glyphora.h"
#include "services/LocalizationManager.h"
#include "engine/components/Text.h"
#include "platform/StorePage.h"
#include "platform/UrlOpener.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/LoadingUIController.h"

namespace glyphora::test {
namespace {

// Tests append "YesButton" or "NoButton" to this prefix to press a button of the shared popup.
constexpr const char* kDialogButtons = "PopupCanvas/PopupUI/BackgroundImage/";

// --- language

TEST_F(StartupTest, TheFirstLaunchMapsTheDeviceLanguageAndLaterLaunchesKeepIt) {
  Launch({.language = "tr"});
  OpenPlayScene();
  EXPECT_EQ(LocalizationManager::GetSharedInstance().GetLocalIndex(), 12);
  // The default of -1 makes a missing key fail here, so this proves that the mapped index was
  // stored and not only held in memory.
  EXPECT_EQ(kept.GetInt(LocalizationManager::kIndexKey, -1), 12);

  // The device now reports another language, but the index stored by the first launch wins and
  // stays at 12.
  Launch({.language = "fr"});
  OpenPlayScene();
  EXPECT_EQ(LocalizationManager::GetSharedInstance().GetLocalIndex(), 12);
}

TEST_F(StartupTest, LaterLoadsOfThePlaySceneDoNotRepeatTheSetUpOrTheSignIn) {
  Launch();
  OpenPlayScene();
  // Counted after the first load has sent its requests, so an equal count after the second load
  // means that nothing was asked for or signed in again.
  const std::size_t requests = http->sent.size();
  GameManager* manager = &GameManager::GetSharedInstance();
  OpenPlayScene();
  EXPECT_EQ(&GameManager::GetSharedInstance(), manager);
  EXPECT_EQ(http->sent.size(), requests);
  EXPECT_EQ(playSceneLoads, 2);
}

TEST_F(StartupTest, PausingStoresTheRecordInMemory) {
  Launch();
  OpenPlayScene();
  GameDataManager& data = GameManager::GetSharedInstance().Data();
  data._playerStat._bestScore = 4321;  // changed in memory, not saved yet
  // Pausing is the only step between the change and the next launch, so 4321 can come back only if
  // the pause wrote the record to the store.
  engine->SetPaused(true);
  Launch();
  OpenPlayScene();
  EXPECT_EQ(GameManager::GetSharedInstance().Data()._playerStat._bestScore, 4321);
}

// --- remote settings and the update prompt

TEST_F(StartupTest, TheSettingsFileIsAskedForWithACacheBustingNumber) {
  Launch();
  OpenPlayScene();
  const std::vector<platform::HttpRequest> gets = Sent("GET");
  ASSERT_EQ(gets.size(), 1u);
  const std::string prefix = Constants_Glyphora::_settingsHostUrl + "/Glyphora.setting.txt?a=";
  ASSERT_TRUE(gets[0].url.starts_with(prefix)) << gets[0].url;
  // The text after the prefix has to start with a number, as std::stoi throws otherwise; both ends
  // of the range 0 to 999999 are allowed.
  const int number = std::stoi(gets[0].url.substr(prefix.size()));
  EXPECT_GE(number, 0);
  EXPECT_LE(number, 999999);
}

TEST_F(StartupTest, ANewerAnnouncedVersionPromptsOnceAndIsStored) {
  Launch();
  OpenPlayScene();
  // Version 4 is what the installation already counts as known, so it does not prompt. The 9 in
  // the iOS field must be ignored by this build: reading it would open the prompt.
  AnswerSettings({200, "", R"({"last_version_aos": 4, "last_version_ios": 9})"});
  EXPECT_FALSE(PromptShown());
  EXPECT_EQ(GameManager::GetSharedInstance().Data().GetUpdateVersion(), 4);

  Launch();
  OpenPlayScene();
  AnswerSettings({200, "", R"({"last_version_aos": 5})"});
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(GameManager::GetSharedInstance().Data().GetUpdateVersion(), 5);

  // The launch before stored 5 when it prompted, so the same announcement is no longer newer and
  // stays silent.
  Launch();
  OpenPlayScene();
  AnswerSettings({200, "", R"({"last_version_aos": 5})"});
  EXPECT_FALSE(PromptShown());
}

TEST_F(StartupTest, TheIPhoneBuildReadsItsOwnField) {
  Launch({.platform = platform::PlatformKind::IPhone});
  OpenPlayScene();
  // The fields are set against each other: the 9 for Android would prompt if this build read it,
  // while its own 4 is not newer.
  AnswerSettings({200, "", R"({"last_version_aos": 9, "last_version_ios": 4})"});
  EXPECT_FALSE(PromptShown());
  Launch({.platform = platform::PlatformKind::IPhone});
  OpenPlayScene();
  AnswerSettings({200, "", R"({"last_version_aos": 4, "last_version_ios": 6})"});
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(GameManager::GetSharedInstance().Data().GetUpdateVersion(), 6);
}

TEST_F(StartupTest, ASettingsReplyThatCannotBeReadChangesNothing) {
  // Each reply holds a status, a transfer error and a body. Several bodies carry a 9 that would
  // count as newer than 4 if it were accepted in spite of the status, the type or the shape around
  // it.
  const struct {
    const char* what;
    platform::HttpResponse reply;
  } cases[] = {
      {"transfer error", {0, "Couldn't connect to server", ""}},
      {"missing file", {404, "", R"({"last_version_aos": 9})"}},
      {"not JSON", {200, "", "last_version_aos=9"}},
      {"not an object", {200, "", "[9]"}},
      {"no field", {200, "", R"({"last_version": 9})"}},
      {"text value", {200, "", R"({"last_version_aos": "9"})"}},
      {"fraction", {200, "", R"({"last_version_aos": 9.5})"}},
      {"too large", {200, "", R"({"last_version_aos": 99999999999})"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Launch();
    OpenPlayScene();
    AnswerSettings(c.reply);
    EXPECT_FALSE(PromptShown());
    // The stored version has to stay at 4 in each pass, which also gives the next case the same
    // starting point.
    EXPECT_EQ(GameManager::GetSharedInstance().Data().GetUpdateVersion(), 4);
    EXPECT_TRUE(platform::LogContains("GetAppSetting: "));
  }
}

TEST_F(StartupTest, AnAnnouncementArrivingBeforeThePlaySceneWaitsForThePrompt) {
  Launch();
  // Set up without the play scene: the prompt is not there when the answer comes.
  GameManager::GetSharedInstance();
  engine->RunFrames(1, kStartupFrame);
  AnswerSettings({200, "", R"({"last_version_aos": 7})"});
  // The flag keeps the announcement until there is a prompt to show it; opening the play scene
  // uses it up, so it is false again at the end.
  EXPECT_TRUE(GameManager::GetSharedInstance().IsUpdatePromptPending());
  OpenPlayScene();
  EXPECT_TRUE(PromptShown());
  EXPECT_FALSE(GameManager::GetSharedInstance().IsUpdatePromptPending());
}

// --- sign-in and the restore offer

class RestoreTest : public StartupTest {
 protected:
  // Builds the body of a successful fetch: a new record with the given best score, turned into
  // bytes, Base64 encoded and put in quotes, so that the body is a JSON string.
  static std::string ServerRecordText(int bestScore) {
    PlayerStatistics record = GameDataManager::NewRecord();
    record._bestScore = bestScore;
    return "\"" + Base64::Encode(GameDataManager::ObjectToByteArray(record)) + "\"";
  }
  static std::string Localized(const std::string& textId) { return LocalizationManager::GetSharedInstance().GetLocalizedString(textId); }
  // Gives an empty string when the label is missing, so a comparison fails instead of the test
  // crashing. The popup controller itself must already exist, because its shared instance is
  // dereferenced unchecked.
  std::string DialogText() const {
    engine::SceneObject* text = PopupUIController::SharedInstance()->Owner().Find("BackgroundImage/ScriptText");
    return text != nullptr ? text->GetComponent<engine::Text>()->GetText() : std::string();
  }
};

TEST_F(RestoreTest, TheFirstSuccessfulSignInFetchesTheRecordAndOffersIt) {
  // A copy equal to this device's progress is offered with a text that says so, not as a
  // replacement of the progress here.
  const struct {
    const char* name;
    int bestScore;
    const char* textId;
  } cases[] = {{"Other", 777, "Pop_Data_Being"}, {"Same", 0, "Pop_Data_Same"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kept.DeleteKey("IsLoadFromCloud");  // each case is offered as on a first sign-in
    Launch();
    OpenPlayScene();
    EXPECT_TRUE(platform::LogContains("Authenticate Success"));
    EXPECT_TRUE(GameManager::GetSharedInstance().Data().GetIsLoadFromCloud());
    ASSERT_EQ(FetchCount(), 1u);
    AnswerFetch(ServerRecordText(c.bestScore));
    EXPECT_TRUE(DialogShown());
    EXPECT_TRUE(GameManager::GetSharedInstance().IsRestoreOffered());
    // rfind with position 0 matches only at the start, so this is a prefix test: the text may go
    // on after the localized sentence.
    EXPECT_EQ(DialogText().rfind(Localized(c.textId), 0), 0u) << DialogText();
    // Both sides are booleans: the dialog is exactly the "same" sentence in the second case and
    // must differ from it in the first.
    EXPECT_EQ(DialogText() == Localized("Pop_Data_Same"), c.textId == std::string("Pop_Data_Same")) << DialogText();
    // Declining keeps the local best score at 0. Accepting 777 here would make the device differ
    // from the record of 0 in the second case.
    Press(std::string(kDialogButtons) + "NoButton");
  }
}

// Both sides in the interface language; each age played beyond its first level on a line that
// names its numbers as levels.
TEST_F(RestoreTest, TheComparisonIsInTheInterfaceLanguageAndNamesTheLevels) {
  Launch();
  PlayerStatistics local = GameDataManager::NewRecord();
  local._bestScore = 1234;
  // The stored index is one below the level shown: 4 against 3 reads as Lv. 5 / Lv. 4. Age 2 is
  // unlocked only on the server, so the untouched local 0 reads as Lv. 1 against Lv. 2. Ages at 0
  // on both sides get no line.
  local._unlockBuildingIndex[0] = 4;
  PlayerStatistics server = GameDataManager::NewRecord();
  server._bestScore = 5;
  server._unlockBuildingIndex[0] = 3;
  server._unlockBuildingIndex[2] = 1;
  const PlayerStatistics fresh = GameDataManager::NewRecord();
  const struct {
    int language;
    const char* played;  // local against server
    const char* fresh;   // two fresh records: no level lines
  } cases[] = {
      {0,
       "This device: best score 1,234, saved 2026-06-15\u00A012:00\nServer: best score 5, saved at an unknown time\n"
       "Highest level, this device / server:\nStone Age: Lv. 5 / Lv. 4\nMedieval Age: Lv. 1 / Lv. 2",
       "This device: best score 0, saved at an unknown time\nServer: best score 0, saved at an unknown time"},
      {6,
       "Dieses Gerät: Bestwert 1.234, gespeichert 2026-06-15\u00A012:00\nServer: Bestwert 5, gespeichert zu unbekannter Zeit\n"
       "Höchste Stufe, dieses Gerät / Server:\nSteinzeit: Stufe 5 / Stufe 4\nMittelalter: Stufe 1 / Stufe 2",
       "Dieses Gerät: Bestwert 0, gespeichert zu unbekannter Zeit\nServer: Bestwert 0, gespeichert zu unbekannter Zeit"},
      {5,
       "この\u200B端末：\u200Bベストスコア 1,234、保存 2026-06-15\u00A012:00\nサーバー：\u200Bベストスコア 5、保存 日時不明\n"
       "最高レベル（この端末 / サーバー）：\n石器時代：レベル5 / レベル4\n中世：レベル1 / レベル2",
       "この\u200B端末：\u200Bベストスコア 0、保存 日時不明\nサーバー：\u200Bベストスコア 0、保存 日時不明"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    LocalizationManager::GetSharedInstance().LoadScript(c.language);
    // The seconds of the time are dropped, and the space between date and time becomes a no-break
    // space so that a line break cannot split them. The server side has no time to pass and reads
    // as unknown.
    EXPECT_EQ(RestoreOffer::ComparisonText(local, "2026-06-15 12:00:07", server), c.played);
    EXPECT_EQ(RestoreOffer::ComparisonText(fresh, "", fresh), c.fresh);
  }
  // The manager is a shared instance and would otherwise be left with the last language of the
  // table.
  LocalizationManager::GetSharedInstance().LoadScript(0);
}

TEST_F(RestoreTest, DecliningKeepsTheLocalRecordAndIsNeverAskedAgain) {
  Launch();
  OpenPlayScene();
  AnswerFetch(ServerRecordText(777));
  Press(std::string(kDialogButtons) + "NoButton");
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(GameManager::GetSharedInstance().Data()._playerStat._bestScore, 0);
  // Still the first load: declining changes no data, so there is no reason to reload the scene.
  EXPECT_EQ(playSceneLoads, 1);

  Launch();
  OpenPlayScene();
  EXPECT_TRUE(platform::LogContains("Authenticate Success"));
  // The sign-in succeeds again, yet no fetch goes out, because the first launch already stored
  // that the cloud copy has been dealt with.
  EXPECT_EQ(FetchCount(), 0u);
  EXPECT_FALSE(DialogShown());
}

TEST_F(RestoreTest, AcceptingReplacesTheRecordStoresItBackAndReloadsThePlayScene) {
  Launch();
  OpenPlayScene();
  AnswerFetch(ServerRecordText(777));
  // Taken after the fetch was answered. Fetches are POST requests too, so an earlier count would
  // mix them with the save that is expected below.
  const std::size_t postsBefore = Sent("POST").size();
  Press(std::string(kDialogButtons) + "YesButton");
  EXPECT_EQ(GameManager::GetSharedInstance().Data()._playerStat._bestScore, 777);
  // The restored record goes back to the server at once.
  const std::vector<platform::HttpRequest> posts = Sent("POST");
  ASSERT_EQ(posts.size(), postsBefore + 1);
  // In the request body, order 0 marks a save and order 1 a fetch.
  EXPECT_NE(posts.back().body.find("\"order\":0"), std::string::npos);
  // The reload is not finished within the button press; a few frames are needed before the new
  // play scene is active.
  engine->RunFrames(3, kStartupFrame);
  EXPECT_EQ(playSceneLoads, 2);
  EXPECT_EQ(engine->ActiveScene(), GameManager::kPlayScene);
  // The reloaded scene does not offer the record again.
  EXPECT_FALSE(DialogShown());
  EXPECT_FALSE(GameManager::GetSharedInstance().IsRestoreOffered());
}

// A transfer code's identity: its copy is fetched with that identity alone, and the identity is
// taken over only when the player accepts the copy; otherwise saves stay with the own identity.
TEST_F(RestoreTest, ARestoreFromATransferCodeTakesTheCodesIdentityOnlyOnYes) {
  const platform::PlayerIdentity code{"local-00000000000000000000000000000b0b", std::string(64, 'b')};
  // Each row sets either a button or a notice, never both. The accepting row stands last because
  // it leaves 4242 as the best score, while the rows before it expect 0.
  const struct {
    const char* name;
    platform::HttpResponse reply;  // the server's answer to the fetch of the code's copy
    const char* button;            // the answer to the offer; none when nothing is offered
    const char* noticeTextId;      // the notice shown instead when nothing is offered
    std::string savesAs;           // the identity the next cloud save goes out under
    std::int64_t bestScore;
  } cases[] = {
      {"No", {200, "", ServerRecordText(4242)}, "NoButton", nullptr, "player-1", 0},
      {"Unreadable", {200, "", "\"AAAA\""}, nullptr, "Transfer_NoCopy", "player-1", 0},
      {"NoCopy", {200, "", "\"error\""}, nullptr, "Transfer_NoCopy", "player-1", 0},
      {"Offline", {0, "Could not connect to server", ""}, nullptr, "Transfer_Offline", "player-1", 0},
      {"WrongSecret", {403, "", "{\"error\":\"wrong secret\"}"}, nullptr, "Transfer_Refused", "player-1", 0},
      {"TooManyTries", {429, "", ""}, nullptr, "Transfer_Refused", "player-1", 0},
      {"ServerFault", {500, "", ""}, nullptr, "Transfer_Refused", "player-1", 0},
      {"Yes", {200, "", ServerRecordText(4242)}, "YesButton", nullptr, code.userId, 4242},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is a later launch of the same installation (the first one answers its own fetch).
    Launch();
    OpenPlayScene();
    // Answers the launch's own fetch with "no record", so that no other offer competes with the
    // one for the transfer code.
    AnswerFetch("\"error\"");
    const std::size_t fetches = FetchCount();
    GameManager::GetSharedInstance().OfferRestoreFromServer(code);
    ASSERT_EQ(FetchCount(), fetches + 1);
    // The request just sent is the last POST, and it must carry the code's user name and secret
    // although the player is still signed in with the own identity.
    const platform::HttpRequest fetch = Sent("POST").back();
    EXPECT_NE(fetch.body.find("\"username\":\"" + code.userId + "\""), std::string::npos) << fetch.body;
    EXPECT_NE(std::find(fetch.headers.begin(), fetch.headers.end(),
                        std::pair<std::string, std::string>{"Authorization", "Bearer " + code.secret}),
              fetch.headers.end());
    EXPECT_EQ(games->LocalUserId(), "player-1") << "the identity changed before the player chose";
    // Counted with the code's fetch included, so an additional POST could only be a save.
    const std::size_t postsBefore = Sent("POST").size();
    // Asks for a cloud save while the choice is still open. It has to be held back, since the
    // identity it belongs to is not decided until the player answers.
    GameManager::GetSharedInstance().Data().SaveData(true);
    EXPECT_EQ(Sent("POST").size(), postsBefore) << "a cloud save went out before the player chose";
    // Only fetches, marked by order 1, are answered here. The loop passes on the whole response
    // because the cases differ in status and error, not just in the body.
    for (const auto& entry : http->sent) {
      if (entry.request.body.find("\"order\":1") != std::string::npos) http->Answer(entry.id, c.reply);
    }
    engine->RunFrames(3, kStartupFrame);
    // A dialog appears in each case: the offer when the copy can be read, otherwise a notice that
    // says why there is none.
    ASSERT_TRUE(DialogShown());
    if (c.button != nullptr) Press(std::string(kDialogButtons) + c.button);
    if (c.noticeTextId != nullptr) {
      EXPECT_EQ(DialogText(), Localized(c.noticeTextId));
      // A notice is closed with the Yes button, and closing it must leave identity and record as
      // they were.
      Press(std::string(kDialogButtons) + "YesButton");
      EXPECT_FALSE(DialogShown());
    }
    EXPECT_EQ(games->LocalUserId(), c.savesAs);
    EXPECT_EQ(GameManager::GetSharedInstance().Data()._playerStat._bestScore, c.bestScore);
    // The held save went out once, under the identity now in use.
    const std::vector<platform::HttpRequest> posts = Sent("POST");
    // Exactly one more than before the choice: the held save is neither lost nor sent twice,
    // whichever way the offer ended.
    ASSERT_EQ(posts.size(), postsBefore + 1);
    EXPECT_NE(posts.back().body.find("\"order\":0"), std::string::npos);
    EXPECT_NE(posts.back().body.find("\"username\":\"" + c.savesAs + "\""), std::string::npos) << posts.back().body;
  }
}

TEST_F(RestoreTest, NoRecordOnTheServerShowsNothingAndIsNotAskedAgain) {
  Launch();
  OpenPlayScene();
  // The quoted word "error" is the server's answer for a player without a record. It counts as an
  // answer, so the next launch sends no fetch.
  AnswerFetch("\"error\"");
  EXPECT_FALSE(DialogShown());
  Launch();
  OpenPlayScene();
  EXPECT_EQ(FetchCount(), 0u);
}

TEST_F(RestoreTest, ASignInFailureOffersTheRestoreAtTheNextSuccessfulLaunch) {
  Launch({.signedIn = false});
  OpenPlayScene();
  EXPECT_TRUE(platform::LogContains("Authenticate Failed"));
  EXPECT_EQ(FetchCount(), 0u);
  // A failed sign-in must leave this flag unset. If it were set, the next launch would skip the
  // fetch and the player would never be offered the record.
  EXPECT_FALSE(GameManager::GetSharedInstance().Data().GetIsLoadFromCloud());

  Launch();
  OpenPlayScene();
  ASSERT_EQ(FetchCount(), 1u);
  AnswerFetch(ServerRecordText(5));
  EXPECT_TRUE(DialogShown());
}

TEST_F(RestoreTest, AnOfferWaitsWhileTheDialogAsksSomethingElse) {
  Launch();
  OpenPlayScene();
  PopupUIController* dialog = PopupUIController::SharedInstance();
  ASSERT_NE(dialog, nullptr);
  // Occupies the dialog with another question before the server's record arrives.
  dialog->SetOnPopupUI("Other", "question", "Pop_Restart_Yes", VoidCallback());
  AnswerFetch(ServerRecordText(777));
  // The offer is remembered but not shown, so the press below answers the first question and
  // cannot accept a record the player has not seen.
  EXPECT_TRUE(GameManager::GetSharedInstance().IsRestoreOffered());
  Press(std::string(kDialogButtons) + "YesButton");  // answers the other question
  // Gives the waiting offer the frames it needs to take over the dialog that has just become free.
  engine->RunFrames(2, kStartupFrame);
  ASSERT_TRUE(DialogShown());
  Press(std::string(kDialogButtons) + "YesButton");
  EXPECT_EQ(GameManager::GetSharedInstance().Data()._playerStat._bestScore, 777);
}

}  // namespace
}  // namespace glyphora::test

namespace glyphora::test {
namespace {

// Stands in for the platform's opener: it keeps the addresses in the order of the calls and
// reports success, so nothing is really opened.
class RecordingUrlOpener final : public platform::UrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

class UpdatePromptTest : public StartupTest {
 protected:
  // The opener is a member of this fixture and is registered as a bare pointer. The destructor
  // body runs before members are destroyed, so the registration is gone before the object is.
  ~UpdatePromptTest() override { platform::SetUrlOpener(nullptr); }

  // Launches with the recording opener in place and brings up the prompt. It can be called
  // repeatedly in one test; an ASSERT that fails here leaves only this method, not the test that
  // called it.
  void OpenPrompt(platform::PlatformKind platform = platform::PlatformKind::Android) {
    platform::SetUrlOpener(&opener);
    Launch({.platform = platform});
    OpenPlayScene();
    // Each prompt needs a version newer than the one the kept store last saw.
    const std::string version = std::to_string(++announced);
    // Both fields get the same number, so the prompt opens whichever of them the chosen platform
    // reads.
    AnswerSettings({200, "", "{\"last_version_aos\": " + version + ", \"last_version_ios\": " + version + "}"});
    ASSERT_TRUE(PromptShown());
  }
  engine::SceneObject& Prompt() const { return NewUpdatePopupUIController::SharedInstance()->Owner(); }

  RecordingUrlOpener opener;
  // Starts at the version that does not prompt. It is raised before use, so the first prompt
  // announces 5, the next 6 and so on.
  int announced = 4;
};

TEST_F(UpdatePromptTest, TheMessageNamesTheGameAndTheBackKeyLeavesThePromptOpen) {
  OpenPrompt();
  const engine::SceneObject* script = Prompt().Find("BackgroundImage/ScriptText");
  ASSERT_NE(script, nullptr);
  const std::string& message = script->GetComponent<engine::Text>()->GetText();
  EXPECT_NE(message.find("Glyphora"), std::string::npos);
  EXPECT_EQ(message.find('['), std::string::npos) << "no markup brackets reach the label";
  // A frame runs after each press, so a prompt that closes with a delay would be noticed as well.
  for (int i = 0; i < 3; ++i) {
    AndroidBackButtonManager::GetSharedInstance().DispatchBackButton();
    engine->RunFrames(1, kStartupFrame);
  }
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(Prompt().IsActiveInHierarchy());
}

// Phones offer their store page beside Later; the desktop, which has none, offers only OK.
TEST_F(UpdatePromptTest, TheButtonsCloseItAndOnlyYesOpensTheStorePage) {
  const struct {
    const char* button;
    platform::PlatformKind platform;
    std::vector<std::string> opened;
    bool offersUpdate;
    const char* noCaption;
  } cases[] = {
      {"NoButton", platform::PlatformKind::Android, {}, true, "Later"},
      {"YesButton", platform::PlatformKind::Android, {platform::kAndroidStorePage}, true, "Later"},
      {"YesButton", platform::PlatformKind::IPhone, {platform::kIPhoneStorePage}, true, "Later"},
      {"NoButton", platform::PlatformKind::Desktop, {}, false, "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(static_cast<int>(c.platform)));
    // The opener outlives the single cases, so addresses from the case before have to go before
    // the lists are compared.
    opener.opened.clear();
    OpenPrompt(c.platform);
    const engine::SceneObject* yes = Prompt().Find("BackgroundImage/YesButton");
    const engine::SceneObject* no = Prompt().Find("BackgroundImage/NoButton");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->IsActiveSelf(), c.offersUpdate);
    EXPECT_EQ(Prompt().Find("BackgroundImage/DivideLine_V")->IsActiveSelf(), c.offersUpdate);
    // Compares two booleans: without the Update button the other one must be at x = 0, and with
    // it, it must not be.
    EXPECT_EQ(no->LayoutPosition().x == 0, !c.offersUpdate) << "a lone button sits in the middle";
    EXPECT_EQ(no->Find("Text")->GetComponent<engine::Text>()->GetText(), c.noCaption);
    // A lone OK reads in the confirming colour of the Update caption, Later in its own.
    const bool confirmColour = no->Find("Text")->GetComponent<engine::Text>()->GetColor() ==
                               yes->Find("Text")->GetComponent<engine::Text>()->GetColor();
    EXPECT_EQ(confirmColour, !c.offersUpdate);
    Press(Prompt().Path() + "/BackgroundImage/" + c.button);
    EXPECT_FALSE(PromptShown());
    EXPECT_FALSE(Prompt().IsActiveInHierarchy());
    EXPECT_EQ(Prompt().LocalPosition(), NewUpdatePopupUIController::kHiddenPosition);
    // An empty list in the table is a check of its own: Later and the desktop's OK must open
    // nothing.
    EXPECT_EQ(opener.opened, c.opened);
    // Its back-key handler went with it.
    EXPECT_TRUE(AndroidBackButtonManager::GetSharedInstance().BackButtonEvents().empty());
  }
  EXPECT_TRUE(std::string(platform::kAndroidStorePage).find("/store/apps/details?id=") != std::string::npos);
}

}  // namespace
}  // namespace glyphora::test
