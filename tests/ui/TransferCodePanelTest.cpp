// The transfer code panel opened from the settings panel, with the desktop games service and a
// clipboard of its own.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DialogTestSupport.h"
#include "board/BoardComponents.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/Clipboard.h"
#include "platform/games/LocalGamesService.h"
#include "platform/games/TransferCode.h"
#include "ui/settings/SettingComponents.h"
#include "ui/settings/SettingUIController.h"
#include "ui/transfer/TransferCodeUIController.h"

namespace glyphora::test {
namespace {

// Each test drives the panel through static services that point at this fixture's games and
// clipboard. The constructor installs them and the destructor clears them, so the next test does
// not inherit pointers to objects that are gone.
class TransferCodePanelTest : public DialogTest {
 protected:
  TransferCodePanelTest() {
    // One name stands for the whole set here: a registry that knows SpriteChangeController is
    // taken to have the board components, and they are not registered again.
    if (!engine->Registry().Knows("SpriteChangeController")) RegisterBoardComponents(engine->Registry());
    RegisterSettingComponents(engine->Registry());
    games.Authenticate({});
    // The offer callback only counts and records the candidate. It takes no identity over, so the
    // tests can check that the panel by itself leaves the service's id as it was.
    TransferCodeUIController::SetServices({&games, &clipboard, [this](const platform::PlayerIdentity& candidate) {
                                             ++offers;
                                             offered = candidate;
                                           }});
    // The settings prefab is needed too, because the first test reaches the transfer panel through
    // its Transfer_Button.
    Place("Prefabs/UI/Settings");
    Place("Prefabs/UI/TransferCode");
    panel = TransferCodeUIController::GetSharedInstance();
  }
  ~TransferCodePanelTest() override {
    TransferCodeUIController::SetServices({});
    // The overload with an error code does not throw on a failed removal, which would end the
    // program if it escaped a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // An ASSERT in a helper returns from the helper only, so a failed press is reported and the
  // calling test still goes on. The frame run afterwards lets the press take effect before the
  // caller looks.
  void Press(engine::SceneObject& root, const std::string& path) {
    engine::SceneObject* object = root.Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Press()) << path;
    engine->RunFrames(1, kFrame);
  }
  std::string PanelText(const std::string& child) const {
    return panel->Owner().Find("BackgroundImage/" + child)->GetComponent<engine::Text>()->GetText();
  }

  // mkdtemp writes the final name over the X characters, so it needs a string it can change.
  // Members are initialised in the order they are declared, and folder must stay above games,
  // which is built from it.
  std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-transfer-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  platform::LocalGamesService games{folder};
  platform::MemoryClipboard clipboard;
  int offers = 0;
  platform::PlayerIdentity offered;
  TransferCodeUIController* panel = nullptr;
};

// Without a game-data server the progress cannot be stored for the code: the code is shown, but
// not copied, and the status line says why.
TEST_F(TransferCodePanelTest, ShowsThePlayersCodeAndCopiesItOnlyWithTheProgressStored) {
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsShown());
  SettingUIController::GetSharedInstance()->SetOnSettingUI();
  engine->RunFrames(1, kFrame);
  Press(SettingUIController::GetSharedInstance()->Owner(), "BackgroundImage/Transfer_Button");
  ASSERT_TRUE(panel->IsShown());
  // The expected code is worked out from the service's own id and secret, so the test does not
  // rely on what the panel shows.
  const std::string code = platform::TransferCode::Encode(games.LocalUserId(), games.LocalUserSecret());
  ASSERT_FALSE(code.empty());
  const std::string shown = PanelText("CodeText");
  EXPECT_EQ(shown, TransferCodeUIController::CodeLines(code));
  // Three line breaks mean that the code is laid out on four lines.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 3);
  const std::string notStored =
      "Your progress could not be stored on the server, so the code would carry older progress. Check the connection and "
      "press Copy code again.";
  EXPECT_EQ(PanelText("StatusText"), notStored);
  Press(panel->Owner(), "BackgroundImage/CopyButton");
  EXPECT_EQ(clipboard.GetText(), "");
  EXPECT_EQ(PanelText("StatusText"), notStored);
}

TEST_F(TransferCodePanelTest, RestoreOffersTheServerCopyOfAValidCodeOnlyAndKeepsTheIdentityInUse) {
  const std::string ownId = games.LocalUserId();
  panel->SetOnUI();
  std::string slipped = platform::TransferCode::Encode(platform::LocalGamesService::NewId(), platform::LocalGamesService::NewSecret());
  // The first character is sure to change: a '2' becomes '3' and anything else becomes '2'. The
  // result has a code's length and shape but one wrong character.
  slipped[0] = slipped[0] == '2' ? '3' : '2';
  for (const std::string& text : {std::string(), std::string("not a code"), slipped}) {
    SCOPED_TRACE(text);
    clipboard.SetText(text);
    Press(panel->Owner(), "BackgroundImage/RestoreButton");
    EXPECT_EQ(PanelText("StatusText"), "Copy a transfer code first: the clipboard holds none.");
    EXPECT_EQ(games.LocalUserId(), ownId);
    EXPECT_EQ(offers, 0);
    EXPECT_TRUE(panel->IsShown());
  }
  const std::string id = platform::LocalGamesService::NewId();
  const std::string secret = platform::LocalGamesService::NewSecret();
  // Typed by hand: lower case, spaces instead of dashes.
  std::string typed = platform::TransferCode::Encode(id, secret);
  // The cast to unsigned char is needed because tolower is undefined for negative values. A piece
  // such as "AB-C" becomes "ab c".
  for (char& c : typed) c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  clipboard.SetText(typed);
  Press(panel->Owner(), "BackgroundImage/RestoreButton");
  EXPECT_EQ(offered.userId, id);
  EXPECT_EQ(offered.secret, secret);
  EXPECT_EQ(offers, 1);
  // Taking the identity over waits for the player's answer to the offer.
  EXPECT_EQ(games.LocalUserId(), ownId);
  // The disk is checked as well as the id in memory: an offer alone must not leave a set-aside
  // player id in the service's folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "player-id.txt.previous"));
  EXPECT_FALSE(panel->IsShown());
}

// A browser's clipboard: the text comes frames after it is asked for.
class LateClipboard final : public platform::Clipboard {
 public:
  std::string GetText() const override { return text; }
  bool SetText(const std::string& value) override {
    text = value;
    return true;
  }
  // The callback is only queued, so nothing reaches the panel until the test calls Answer.
  void ReadText(std::function<void(std::string)> done) override { waiting.push_back(std::move(done)); }
  void Answer() {
    // The list is emptied before the callbacks run. Each request is answered once, and one made
    // from inside a callback waits for the next Answer instead of changing the list being walked.
    for (auto& done : std::exchange(waiting, {})) done(text);
  }
  std::string text;
  std::vector<std::function<void(std::string)>> waiting;
};

TEST_F(TransferCodePanelTest, ALateClipboardAnswerRestoresOnlyWhileThePanelIsOpen) {
  LateClipboard late;
  TransferCodeUIController::SetServices({&games, &late, [this](const platform::PlayerIdentity& candidate) {
                                           ++offers;
                                           offered = candidate;
                                         }});
  const std::string id = platform::LocalGamesService::NewId();
  late.text = platform::TransferCode::Encode(id, platform::LocalGamesService::NewSecret());
  panel->SetOnUI();
  Press(panel->Owner(), "BackgroundImage/RestoreButton");
  EXPECT_EQ(offers, 0) << "nothing before the clipboard answers";
  Press(panel->Owner(), "BackgroundImage/CloseButton");
  // The request made before closing is still queued, so its callback does run here and has to
  // notice that the panel is closed.
  late.Answer();
  EXPECT_EQ(offers, 0) << "the panel was closed before the answer";

  panel->SetOnUI();
  Press(panel->Owner(), "BackgroundImage/RestoreButton");
  // Three frames pass with the panel open, showing that a delay alone does not cancel the restore.
  engine->RunFrames(3, kFrame);
  late.Answer();
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(offered.userId, id);
  EXPECT_FALSE(panel->IsShown());
}

}  // namespace
}  // namespace glyphora::test
