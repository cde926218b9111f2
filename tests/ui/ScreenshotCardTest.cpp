// The screenshot card over the real play scene, drawn with the software renderer: the capture
// button's flash opens it, its photo is the game view, the share buttons write the share file and
// hand it on, and the close button and the back key close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "board/BoardComponents.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/Picture.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "platform/InputEvent.h"
#include "platform/Log.h"
#include "platform/RenderBackend.h"
#include "platform/ShareService.h"
#include "platform/UrlOpener.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "services/ServiceComponents.h"
#include "session/PlaySceneManager.h"
#include "session/SessionComponents.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/screenshot/CaptureGeometry.h"
#include "ui/screenshot/CapturedPicture.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/hud/HudComponents.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/screenshot/PolaroidUIController.h"
#include "ui/screenshot/ScreenshotComponents.h"

namespace glyphora {
namespace {

// Simulated time per frame. The tests advance the engine in these steps rather than by the clock,
// so 0.6 seconds of play is about 36 frames.
constexpr float kFrame = 1.0f / 60.0f;
// The off-screen renderer and the device description are both given this size. They have to agree,
// because the expected photo and share sizes are computed from these two numbers and compared with
// what the engine draws.
constexpr int kWidth = 450;
constexpr int kHeight = 800;
// Root of the card in the scene. CardPart puts this path in front of the shorter paths the tests
// use.
constexpr const char* kCard = "ScreenshotCardCanvas/PolaroidUI";
constexpr const char* kCapture = "HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/CaptureButton";
constexpr const char* kBottomBar = "HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor";

// Keeps the file paths it is handed and drops the texts. It is installed as a raw pointer, so a
// test that creates one inside a loop has to take it out of the share service slot before the loop
// body ends.
class RecordingShare final : public platform::ShareService {
 public:
  void ShareImage(const std::string&, const std::string&, const std::filesystem::path& filePath) override {
    shared.push_back(filePath);
  }
  void PostToInstagram(const std::string&, const std::filesystem::path& imagePath) override {
    posted.push_back(imagePath);
  }
  bool IsInstagramInstalled() override { return hasInstagram; }

  // Set by the test before Open. It decides which of the two lists is expected to receive the
  // file.
  bool hasInstagram = false;
  std::vector<std::filesystem::path> shared;
  std::vector<std::filesystem::path> posted;
};

// Reports success for each URL, so a desktop share counts as opened without starting a program.
class RecordingOpener final : public platform::UrlOpener {
 public:
  bool Open(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  std::vector<std::string> urls;
};

// What a test may vary before the scene loads. The defaults give a desktop with the swipe control
// and no share service, and designated initializers let a test name just the field it changes.
struct CardOptions {
  platform::PlatformKind platform = platform::PlatformKind::Desktop;
  int control = PlaySceneManager::kSwipeControl;
  // Index of the selected age, written straight into the player record. Index 2 makes the card's
  // label read "Medieval Age".
  int age = 0;
  platform::ShareService* share = nullptr;
};

// The play scene with the HUD and the card, drawn off-screen, over a fresh record; the HUD
// reaches the card through the panel router and the share file goes to a temp folder.
class ScreenshotCardTest : public ::testing::Test {
 protected:
  // The hooks that point into this fixture are cleared first, so nothing can call them during
  // teardown. The engine goes next, while the shared data manager is still set, and the slots for
  // data, share and opener are emptied after it.
  ~ScreenshotCardTest() override {
    PlaySceneUIController::SetPanels(nullptr);
    PlaySceneManager::SetHud(nullptr);
    HudPanelRouter::Get().controllerVisible = nullptr;
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
    platform::SetShareService(nullptr);
    platform::SetUrlOpener(nullptr);
    // With an error code the removal reports a failure instead of throwing, which matters because
    // an exception leaving a destructor ends the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Builds everything in dependency order: temp folder, platform hooks, engine, component types,
  // player record, then the scene. A failed ASSERT here returns from Open alone, not from the test
  // that called it. A test may call it again once it has destroyed the engine and cleared the
  // shared data manager.
  void Open(const CardOptions& options = {}) {
    platform::SetLogEcho(false);
    platform::ClearLog();
    // mkdtemp replaces the six X characters in place with a unique name, so it needs a writable
    // string, and the same string then names the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-card-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // Both hooks are in place before the scene loads, so components find them from their first
    // frame on.
    platform::SetShareService(options.share);
    platform::SetUrlOpener(&opener);
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.renderer = platform::SdlRenderBackend::CreateOffscreen(kWidth, kHeight);
    ASSERT_NE(config.renderer, nullptr);
    config.device.screenWidth = kWidth;
    config.device.screenHeight = kHeight;
    config.device.platform = options.platform;
    // Keeps what the game stores inside the temp folder. The share tests look for
    // TempScreenShot.png in this data folder.
    config.device.dataFolder = folder / "data";
    engine = std::make_unique<engine::Engine>(std::move(config));
    engine::ComponentRegistry& registry = engine->Registry();
    // The registry has to know the component types before LoadScene builds objects that use them.
    RegisterServiceComponents(registry);
    RegisterBoardComponents(registry);
    RegisterDialogComponents(registry);
    RegisterHudComponents(registry);
    RegisterSessionComponents(registry);
    RegisterScreenshotComponents(registry);
    // On a repeated Open this assignment destroys the previous manager, which is why the looping
    // tests clear the shared instance first.
    data = std::make_unique<GameDataManager>(engine->Preferences());
    GameDataManager::SetSharedInstance(data.get());
    // Loading comes before the overrides below, so that it cannot replace the control type and age
    // the test asked for.
    data->LoadData();
    data->SetIsFirstPlay(false);
    data->SetController(options.control);
    data->_playerStat._selectedAgeIndex = options.age;
    PlaySceneManager::SetHud(nullptr);
    PlaySceneUIController::SetPanels(&HudPanelRouter::Get());
    // The callback captures this fixture and records each call from scene loading on. A test that
    // wants just the calls of one action clears the list before it.
    HudPanelRouter::Get().controllerVisible = [this](bool isVisible) { padShown.push_back(isVisible); };
    engine->LoadScene("PlayScene");
    // Gives the scene a few frames to start before the shared card is read.
    engine->RunFrames(3, kFrame);
    card = PolaroidUIController::GetSharedInstance();
    ASSERT_NE(card, nullptr);
  }

  // Returns null after reporting the missing path. The failure is non-fatal because the fatal
  // assertions of GoogleTest need a function that returns void; Press then stops on the null.
  engine::SceneObject* Object(const std::string& path) const {
    engine::SceneObject* found = engine->Find(path);
    if (found == nullptr) ADD_FAILURE() << "missing object " << path;
    return found;
  }
  engine::SceneObject* CardPart(const std::string& path) const { return Object(std::string(kCard) + "/" + path); }
  // Calls the button component directly, so no pointer position or hit test is involved. The two
  // frames afterwards let the effects of the press take hold before the test looks.
  void Press(engine::SceneObject* object) {
    ASSERT_NE(object, nullptr);
    engine::Button* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << object->Path();
    button->Press();
    engine->RunFrames(2, kFrame);
  }
  // The capture button, then the flash and the frame that shows the photo.
  void TakePicture() {
    Press(Object(kCapture));
    engine->RunSeconds(0.6f, kFrame);
  }
  // Queues the press and the release together, then runs frames so both are handled. One event
  // object serves for both, with just its type changed.
  void BackKey() {
    platform::InputEvent event;
    event.type = platform::InputEvent::Type::KeyDown;
    event.key = platform::Key::Back;
    engine->PushInput(event);
    event.type = platform::InputEvent::Type::KeyUp;
    engine->PushInput(event);
    engine->RunFrames(2, kFrame);
  }
  // Shown means both active and at its place. CardHidden is not simply the opposite: a card that
  // is active but still parked, or inactive but in place, satisfies neither, so a half-finished
  // opening or closing is noticed.
  bool CardShown() const {
    const engine::SceneObject* root = Object(kCard);
    return root->IsActiveSelf() && root->LocalPosition().y == 0;
  }
  bool CardHidden() const {
    const engine::SceneObject* root = Object(kCard);
    return !root->IsActiveSelf() && root->LocalPosition().y == PolaroidUIController::kHiddenPosition.y;
  }
  // Tests compare this with the count taken before the card opened, so handlers the scene already
  // holds do not matter.
  std::size_t BackHandlers() const { return AndroidBackButtonManager::GetSharedInstance().BackButtonEvents().size(); }
  // Looks for the text anywhere in a line. Open clears the log, so lines of earlier tests cannot
  // match.
  static bool Logged(const std::string& part) {
    for (const std::string& line : platform::LogLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::filesystem::path folder;
  RecordingOpener opener;
  // One entry per call of the router's pad callback, true for shown and false for hidden.
  std::vector<bool> padShown;
  // Reset by hand in the destructor, because by declaration order alone the data manager below
  // would be destroyed before the engine.
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<GameDataManager> data;
  // Owned by the scene, not by the fixture. Each Open sets it anew, and it is invalid once the
  // engine is reset.
  PolaroidUIController* card = nullptr;
};

// Counts different RGB triples. An empty picture gives 0 and a plain one gives 1, so a high count
// shows that a real scene was drawn. The loop bound skips an incomplete triple at the end.
std::size_t DistinctColours(const CapturedPicture& picture) {
  std::set<std::array<std::uint8_t, 3>> colours;
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) colours.insert({picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]});
  return colours.size();
}

TEST_F(ScreenshotCardTest, HiddenUntilTheCaptureButtonThenShowsTheGameView) {
  Open({.age = 2});
  EXPECT_TRUE(CardHidden());
  const std::size_t handlersBefore = BackHandlers();
  TakePicture();
  ASSERT_TRUE(CardShown());
  EXPECT_TRUE(card->IsPlaying());
  EXPECT_FALSE(Object(kBottomBar)->IsActiveSelf()) << "the HUD hides its item buttons under the card";
  EXPECT_EQ(BackHandlers(), handlersBefore + 1);
  EXPECT_EQ(CardPart("BackgroundImage/AgeLabel/Text")->GetComponent<engine::Text>()->GetText(), "Medieval Age");

  // The photo is the card's block of the camera's view at this moment.
  const CapturedPicture& photo = card->CardPicture();
  // The expected crop in screen pixels. The photo keeps the full screen width, and just its height
  // comes from this block.
  const PixelBlock block = CaptureGeometry::CardRect(kWidth, kHeight);
  ASSERT_EQ(photo.width, kWidth);
  ASSERT_EQ(photo.height, block.height);
  EXPECT_GT(DistinctColours(photo), 100u) << "the board and background, not an empty picture";
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;
  int w = 0;
  int h = 0;
  // No frame runs between the two reads, so any difference between them can come only from
  // rendering the camera view in between.
  ASSERT_TRUE(engine->Renderer()->ReadPixels(before, w, h));
  std::vector<std::uint8_t> view;
  ASSERT_TRUE(engine->RenderCameraToPixels(kWidth, kHeight, view));
  ASSERT_TRUE(engine->Renderer()->ReadPixels(after, w, h));
  EXPECT_TRUE(before == after) << "capturing the view leaves the frame on the screen as it was";
  // Cropping the fresh view with the same block gives the same byte layout as the photo, so the
  // two can be compared index by index.
  const CapturedPicture again = CapturedPicture::FromScreen(view, kWidth, kHeight, block);
  std::size_t same = 0;
  for (std::size_t i = 0; i < photo.rgb.size(); ++i) same += photo.rgb[i] == again.rgb[i] ? 1 : 0;
  // Counts equal colour bytes, not whole pixels. For a photo of 135000 bytes, more than 121500
  // must match.
  EXPECT_GT(same, photo.rgb.size() * 9 / 10) << "only the moving effects may differ";

  const engine::Picture* shown = CardPart("BackgroundImage/Image_Mask")->GetComponent<engine::Image>()->GetPicture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, photo.width);
  EXPECT_EQ(shown->height, photo.height);
}

TEST_F(ScreenshotCardTest, BackKeyAndCloseButtonCloseItAndItOpensAgain) {
  Open();
  const std::size_t handlersBefore = BackHandlers();
  TakePicture();
  ASSERT_TRUE(CardShown());
  BackKey();
  EXPECT_TRUE(CardHidden());
  EXPECT_FALSE(card->IsPlaying());
  EXPECT_EQ(BackHandlers(), handlersBefore);
  EXPECT_TRUE(Object(kBottomBar)->IsActiveSelf()) << "the HUD's buttons come back";
  // Closing may either leave the pad callback alone or call it with false. Both are accepted, and
  // only a final true would bring the pad back.
  EXPECT_TRUE(padShown.empty() || !padShown.back()) << "the swipe control leaves the pad hidden";

  // The second round starts from the state the back key left and ends with the close button, so
  // both ways of closing must bring the handler count back to the same number.
  TakePicture();
  ASSERT_TRUE(CardShown()) << "the card opens again with a new photo";
  EXPECT_FALSE(card->CardPicture().IsEmpty());
  Press(CardPart("BackgroundImage/CloseButton"));
  EXPECT_TRUE(CardHidden());
  EXPECT_EQ(BackHandlers(), handlersBefore);
}

TEST_F(ScreenshotCardTest, ClosingWithThePadControlShowsThePadAgain) {
  Open({.control = PlaySceneManager::kPadControl});
  TakePicture();
  // Drops what loading the scene and opening the card recorded, so the list compared below holds
  // the calls made by closing alone.
  padShown.clear();
  BackKey();
  EXPECT_EQ(padShown, std::vector<bool>{true});
}

// The PNG's header: width, height, bit depth and colour type (2 = RGB without alpha).
std::array<int, 4> PngHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The first 26 bytes reach through the colour type: 8 of signature, 8 of chunk length and name,
  // width at 16, height at 20, depth at 24 and colour type at 25. The zeros stay in place when the
  // file cannot be read, so a comparison with a real size fails.
  std::array<unsigned char, 26> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  // PNG stores numbers with the highest byte first. The bytes 0, 0, 1, 194 give 256 + 194 = 450.
  auto be = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {be(16), be(20), header[24], header[25]};
}

TEST_F(ScreenshotCardTest, SystemShareWritesTheCardAsPngAndOpensIt) {
  Open();
  TakePicture();
  engine::SceneObject* instagram = CardPart("BackgroundImage/ShareInstagramButton");
  engine::SceneObject* share = CardPart("BackgroundImage/ShareOtherButton_Android");
  EXPECT_FALSE(instagram->IsActiveSelf()) << "no Instagram on the desktop";
  EXPECT_TRUE(share->IsActiveSelf());
  EXPECT_FALSE(CardPart("BackgroundImage/ShareOtherButton_Apple")->IsActiveSelf());
  Press(share);

  // The share writes to this fixed name in the data folder, so a later share replaces an earlier
  // picture.
  const std::filesystem::path file = folder / "data" / "TempScreenShot.png";
  ASSERT_TRUE(std::filesystem::exists(file));
  // Exactly the card's frame (640 x 796 canvas units at y 60).
  const PixelBlock block = CaptureGeometry::CanvasRectOnScreen(kWidth, kHeight, {0, 60}, {640, 796});
  // Eight bits per channel and colour type 6, which is RGB with alpha. The parentheses around the
  // array keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(PngHeader(file), (std::array<int, 4>{block.width, block.height, 8, 6})) << "RGBA: the corners are transparent";
  // Loading the file checks the compressed data too, which the header alone says nothing about.
  platform::TextureId decoded = engine->Renderer()->LoadTexture(file);
  ASSERT_NE(decoded, 0) << "the file decodes";
  EXPECT_EQ(engine->Renderer()->GetTextureSize(decoded).height, block.height);
  EXPECT_TRUE(Logged("File exist : true"));
  // Without a share service the picture goes to the URL opener, and exactly once for one press.
  ASSERT_EQ(opener.urls.size(), 1u);
  EXPECT_EQ(opener.urls[0], "file://" + file.string());
  EXPECT_TRUE(CardShown()) << "sharing leaves the card open";
}

TEST_F(ScreenshotCardTest, AShareThatOnlyLeavesAFileSaysWhereThePictureIs) {
  struct Case {
    const char* name;
    bool phoneShare;  // a share service with its own sheet
    bool noticeShown;
  };
  for (const Case c : {Case{"desktop", false, true}, Case{"phone share sheet", true, false}}) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so the share service slot is emptied at the end of the pass,
    // before this object goes.
    RecordingShare phone;
    Open({.platform = c.phoneShare ? platform::PlatformKind::Android : platform::PlatformKind::Desktop,
          .share = c.phoneShare ? &phone : nullptr});
    TakePicture();
    Press(CardPart("BackgroundImage/ShareOtherButton_Android"));
    engine::SceneObject* dialog = Object("PopupCanvas/PopupUI");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->IsActiveSelf(), c.noticeShown);
    if (c.noticeShown) {
      const std::string text = dialog->Find("BackgroundImage/ScriptText")->GetComponent<engine::Text>()->GetText();
      // The notice has to name the full path of the file, since on the desktop that is how the
      // player finds the picture.
      EXPECT_NE(text.find((folder / "data" / "TempScreenShot.png").string()), std::string::npos) << text;
      // The notice lies over the card and takes the back key first. If the card took it as well,
      // the second check below would fail.
      BackKey();
      EXPECT_FALSE(dialog->IsActiveSelf()) << "the back key closes the notice";
      EXPECT_TRUE(CardShown()) << "and leaves the card open";
    }
    // Same order as the destructor: the engine goes while the data manager is still reachable,
    // then the shared pointer is cleared so the next Open can replace the manager.
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
    platform::SetShareService(nullptr);
  }
}

// The game's own decoding of a PNG: its pixels drawn over transparency (colours multiplied by
// alpha, which stays exact).
std::vector<std::uint8_t> DecodePng(platform::RenderBackend& renderer, const std::filesystem::path& file, int& width,
                                    int& height) {
  const platform::TextureId picture = renderer.LoadTexture(file);
  const platform::TextureSize size = renderer.GetTextureSize(picture);
  std::vector<std::uint8_t> rgba;
  // A texture id of 0 means the file did not load, and then no target is created. Each failure
  // ends in an empty result, which the caller checks.
  const platform::TextureId target = picture != 0 ? renderer.CreateTarget(size.width, size.height) : 0;
  if (target == 0) return rgba;
  renderer.SetTarget(target);
  renderer.SetClip(nullptr);
  // The destination has the picture's own size, so the pixels are drawn without scaling and can be
  // read back one for one.
  renderer.DrawTexture(picture, {}, {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}, {}, 0);
  // A failed read yields an empty result rather than partly filled pixels.
  if (!renderer.ReadPixels(rgba, width, height)) rgba.clear();
  // Drawing returns to the screen before the target is destroyed, so the renderer is not left
  // pointing at a texture that is gone.
  renderer.SetTarget(0);
  renderer.DestroyTexture(target);
  renderer.DestroyTexture(picture);
  return rgba;
}

// The card's rounded corners, its edge and its shadow come from the frame, not from the screen
// behind the card: painting everything behind the card red changes none of the pixels that
// are not opaque, and no red shows anywhere in the shared picture, not around the photo either.
TEST_F(ScreenshotCardTest, TheSharedCardShowsNothingOfTheScreenBehindIt) {
  Open();
  TakePicture();
  engine::SceneObject* share = CardPart("BackgroundImage/ShareOtherButton_Android");
  const std::filesystem::path file = folder / "data" / "TempScreenShot.png";
  const std::filesystem::path first = folder / "first.png";
  Press(share);
  ASSERT_TRUE(std::filesystem::exists(file));
  // The second share writes to the same path, so the first picture is put aside before the colour
  // changes.
  std::filesystem::copy_file(file, first);
  CardPart("Dim")->GetComponent<engine::Image>()->SetColor({1, 0, 0, 1});
  engine->RunFrames(2, kFrame);
  Press(share);

  int width = 0;
  int height = 0;
  const std::vector<std::uint8_t> before = DecodePng(*engine->Renderer(), first, width, height);
  int redWidth = 0;
  int redHeight = 0;
  const std::vector<std::uint8_t> red = DecodePng(*engine->Renderer(), file, redWidth, redHeight);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(red.size(), before.size());
  // Equal byte counts and equal widths mean equal heights, so one index names the same pixel in
  // both pictures.
  ASSERT_EQ(redWidth, width);
  // Four bytes per pixel with alpha last. In a picture 300 wide, the point (2, 1) has its alpha at
  // (300 + 2) * 4 + 3 = 1211.
  const auto alpha = [&](int x, int y) { return before[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; };
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{0, height - 1}, std::pair{width - 1, height - 1}}) {
    EXPECT_EQ(alpha(x, y), 0) << "corner " << x << "," << y;
  }
  EXPECT_EQ(alpha(width / 2, height / 2), 255) << "the photo";
  EXPECT_EQ(alpha(width / 2, height - 20), 255) << "the label strip";
  // Counted so that the check for changed pixels means something: with no see-through pixels at
  // all it would pass without testing anything.
  std::size_t seeThrough = 0;
  std::size_t changed = 0;
  std::size_t redShown = 0;
  for (std::size_t i = 0; i < red.size(); i += 4) {
    if (before[i + 3] < 255) ++seeThrough;
    // Compares all four bytes, so a change in alpha alone also counts.
    if (before[i + 3] < 255 && !std::equal(&before[i], &before[i] + 4, &red[i])) ++changed;
    // Red seen through whatever the scene lays over the card's canvas: red alone, whatever its strength.
    if (red[i + 3] == 255 && red[i] >= 40 && red[i + 1] < 8 && red[i + 2] < 8) ++redShown;
  }
  EXPECT_GT(seeThrough, 0u) << "the outline is cut out";
  EXPECT_EQ(changed, 0u) << "of " << seeThrough << " pixels around the outline";
  EXPECT_EQ(redShown, 0u) << "pixels of the screen behind the card";
}

// One device and the share button it should offer. The names are relative to the card's
// BackgroundImage, and in each case the shown and hidden names together cover all three buttons.
struct ButtonCase {
  const char* name;
  platform::PlatformKind platform;
  bool hasInstagram;
  const char* shown;
  std::vector<const char*> hidden;
};

TEST_F(ScreenshotCardTest, ExactlyOneShareButtonIsOffered) {
  const ButtonCase cases[] = {
      {"android, no Instagram", platform::PlatformKind::Android, false, "ShareOtherButton_Android",
       {"ShareInstagramButton", "ShareOtherButton_Apple"}},
      {"iphone, no Instagram", platform::PlatformKind::IPhone, false, "ShareOtherButton_Apple",
       {"ShareInstagramButton", "ShareOtherButton_Android"}},
      {"android with Instagram", platform::PlatformKind::Android, true, "ShareInstagramButton",
       {"ShareOtherButton_Android", "ShareOtherButton_Apple"}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingShare share;
    share.hasInstagram = c.hasInstagram;
    engine.reset();
    Open({.platform = c.platform, .share = &share});
    TakePicture();
    EXPECT_TRUE(CardPart(std::string("BackgroundImage/") + c.shown)->IsActiveSelf());
    for (const char* hidden : c.hidden) EXPECT_FALSE(CardPart(std::string("BackgroundImage/") + hidden)->IsActiveSelf()) << hidden;
    Press(CardPart(std::string("BackgroundImage/") + c.shown));
    // With Instagram installed the file must arrive through the posting call, otherwise through
    // the general share call.
    const std::vector<std::filesystem::path>& received = c.hasInstagram ? share.posted : share.shared;
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], folder / "data" / "TempScreenShot.png");
    EXPECT_EQ(PngHeader(received[0])[1], CaptureGeometry::CanvasRectOnScreen(kWidth, kHeight, {0, 60}, {640, 796}).height);
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
    platform::SetShareService(nullptr);
    // Each Open picks a new folder name and the destructor knows just the last one, so the folder
    // is removed at the end of each pass.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

}  // namespace
}  // namespace glyphora
