/*
 * Starts the play scene over a prepared player record and gives tests short ways to press, read
 * and rearrange it. Open() builds everything in a fixed order: engine, component registrations,
 * record, shared pointers, scene, and then the controllers the tests talk to. Input goes in as
 * button presses or key events followed by a frame; results come back through labels, the log, the
 * board and the calls kept in RecordingHudServices. Several controllers are reached through static
 * pointers, so Open() and the destructor both have to reset those, or one test would see objects
 * of another.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardComponents.h"
#include "board/BuildingController.h"
#include "board/PlayBoardController.h"
#include "board/TileController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "platform/Log.h"
#include "platform/headless/NullRenderBackend.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "services/LocalizationManager.h"
#include "services/ServiceComponents.h"
#include "session/PlaySceneManager.h"
#include "session/SessionComponents.h"
#include "session/ControllerManager.h"
#include "ui/ages/AgeSelectComponents.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/gifts/DailyBonusComponents.h"
#include "ui/hud/HudComponents.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/screenshot/ScreenshotComponents.h"
#include "ui/settings/SettingComponents.h"
#include "ui/update/NewUpdatePopupUIController.h"
#include "ui/hud/HudServices.h"
#include "ui/result/NoMoreMoveUIController.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/dialogs/PopupUIController.h"

namespace glyphora::test {

inline constexpr float kHudFrame = 1.0f / 60.0f;
inline constexpr const char* kHudRoot = "HudCanvas/PlaySceneUI";

// Records what the HUD reports to the outside services.
class RecordingHudServices final : public HudServices {
 public:
  void SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) override {
    events.push_back(std::string(name) + "|" + std::string(parameter) + "|" + std::string(value));
  }
  bool IsSignedIn() const override { return signedIn; }
  // The progress value is dropped; the id is added on each report, repeats included.
  void ReportAchievementProgress(std::string_view id, double) override { achievements.emplace_back(id); }
  void PostLeaderboardScore(std::string_view id, int score) override { posts.push_back(std::string(id) + "=" + std::to_string(score)); }
  void OpenStorePage() override { ++storePages; }
  void SignIn(std::function<void(bool)> done) override {
    ++signIns;
    // Set before the callback runs, so code inside done already sees the new state. The callback
    // is called at once, within SignIn, and a failed attempt leaves signedIn false.
    signedIn = signInSucceeds;
    done(signInSucceeds);
  }
  void ShowLeaderboard() override { ++leaderboards; }

  bool signedIn = false;
  std::vector<std::string> events;
  std::vector<std::string> achievements;
  std::vector<std::string> posts;
  int storePages = 0;
  bool signInSucceeds = false;
  int signIns = 0;
  int leaderboards = 0;
};

// An aggregate, so a test names just the fields it changes, as in Open({.stoneRecordIndex = 6}).
// Designated initializers must follow the order of declaration, so moving a field can break
// callers.
struct HudOptions {
  platform::DateTime now{2026, 6, 15, 12, 0, 0};
  int age = 0;
  int undo = 2;
  int wand = 1;
  int cleaner = 2;
  // Counts from zero: 6 stands for a record of level 7.
  int stoneRecordIndex = 0;
  std::string appVersion = "1.6.0";
  platform::PlatformKind platform = platform::PlatformKind::Desktop;
  // Replaced by renderWidth and renderHeight when renderWidth is above 0, so that the device and
  // the picture agree on the size. In that case drawn has no effect either.
  int screenWidth = 750;
  int screenHeight = 1334;
  // Draws into an off-screen picture of this size (screenshots); 0 draws nothing.
  int renderWidth = 0;
  int renderHeight = 0;
  // Frames are drawn through the null renderer at the screen's size, which can then change as a
  // resized window's does.
  bool drawn = false;
  // Interface language index loaded before the scene; -1 keeps the start-up language.
  int language = -1;
  // The panels the HUD opens (settings, age panels, collection, daily bonus, screenshot card,
  // update notice) are in the scene too, reached through the panel router as in the game.
  bool allPanels = false;
};

// The whole play scene ("PlayScene" with the board, the HUD and the dialogs) over a fresh
// record, started with a few frames.
class HudSceneTest : public ::testing::Test {
 protected:
  // The static pointers are cleared first because services is a member of this fixture and would
  // dangle in PlaySceneUIController. The record stays published until the engine is gone, so
  // components being destroyed can still find it.
  ~HudSceneTest() override {
    PlaySceneUIController::SetServices(nullptr);
    PlaySceneUIController::SetPanels(nullptr);
    PlaySceneManager::SetHud(nullptr);
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
  }

  // May be called again within a test: the previous engine and record are dropped first, and hud,
  // session, board and screen then point into the new scene. A failed ASSERT in here returns from
  // Open() only; the test body goes on.
  void Open(const HudOptions& options = {}) {
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
    data.reset();
    platform::SetLogEcho(false);
    platform::ClearLog();
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.clock = std::make_unique<platform::FixedClock>(options.now);
    config.device.appVersion = options.appVersion;
    config.device.platform = options.platform;
    config.device.screenWidth = options.screenWidth;
    config.device.screenHeight = options.screenHeight;
    if (options.renderWidth > 0) {
      config.renderer = platform::SdlRenderBackend::CreateOffscreen(options.renderWidth, options.renderHeight);
      ASSERT_NE(config.renderer, nullptr);
      config.device.screenWidth = options.renderWidth;
      config.device.screenHeight = options.renderHeight;
    } else if (options.drawn) {
      config.renderer = std::make_unique<platform::NullRenderBackend>(options.screenWidth, options.screenHeight);
    }
    engine = std::make_unique<engine::Engine>(std::move(config));
    engine::ComponentRegistry& registry = engine->Registry();
    RegisterServiceComponents(registry);
    RegisterBoardComponents(registry);
    RegisterDialogComponents(registry);
    RegisterHudComponents(registry);
    RegisterSessionComponents(registry);
    // Cleared even when no panels are wanted, since an earlier Open() with allPanels would have
    // left the router set.
    PlaySceneUIController::SetPanels(nullptr);
    if (options.allPanels) {
      RegisterScreenshotComponents(registry);
      RegisterAgeSelectComponents(registry);
      RegisterDailyBonusComponents(registry);
      RegisterSettingComponents(registry);
      RegisterControllerComponents(registry);
      registry.Register<NewUpdatePopupUIController>("NewUpdatePopupUIController");
      PlaySceneUIController::SetPanels(&HudPanelRouter::Get());
    }
    // The record works on the engine's preferences, so it can be made only after the engine.
    // LoadData() comes before the values below, which are what the scene should start with, and
    // all of it comes before LoadScene().
    data = std::make_unique<GameDataManager>(engine->Preferences());
    GameDataManager::SetSharedInstance(data.get());
    data->LoadData();
    data->SetIsFirstPlay(false);
    data->SetController(PlaySceneManager::kSwipeControl);
    if (options.language >= 0) LocalizationManager::GetSharedInstance().LoadScript(options.language);
    PlayerStatistics& record = data->_playerStat;
    record._selectedAgeIndex = options.age;
    record._rewindItemCount = options.undo;
    record._levelUpItemCount = options.wand;
    record._clearItemCount = options.cleaner;
    record._unlockBuildingIndex[0] = options.stoneRecordIndex;
    // The old HUD is forgotten and the recorder put in place before the scene loads, so that calls
    // made while it starts are recorded too.
    PlaySceneManager::SetHud(nullptr);
    PlaySceneUIController::SetServices(&services);
    engine->LoadScene("PlayScene");
    engine->RunFrames(2, kHudFrame);
    // Looked up after two frames, once the scene's controllers have started; the asserts below
    // stop at the first one missing.
    hud = PlaySceneUIController::GetSharedInstance();
    session = PlaySceneManager::GetSharedInstance();
    board = PlayBoardController::GetSharedInstance();
    screen = NoMoreMoveUIController::GetSharedInstance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(session, nullptr);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(screen, nullptr);
  }

  // Tries the path below kHudRoot first, then from the top of the scene.
  // "MainUIAnchor/TopUIAnchor" is found the first way, "PopupCanvas/PopupUI" the second. A missing
  // object is recorded as a failure and returned as null, so the helpers below check for null and
  // carry on.
  engine::SceneObject* Object(const std::string& path) const {
    engine::SceneObject* found = engine->Find(std::string(kHudRoot) + "/" + path);
    if (found == nullptr) found = engine->Find(path);
    if (found == nullptr) ADD_FAILURE() << "missing object " << path;
    return found;
  }
  std::string Label(const std::string& path) const {
    engine::SceneObject* object = Object(path);
    engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<no label>";
  }
  engine::Button* ButtonAt(const std::string& path) const {
    engine::SceneObject* object = Object(path);
    return object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
  }
  // Calls the button directly, without a pointer event, so it does not test whether something
  // covers the button. The frame runs even when there is no button to press.
  void Press(const std::string& path) {
    if (engine::Button* button = ButtonAt(path)) button->Press();
    engine->RunFrames(1, kHudFrame);
  }
  // Looks for part anywhere in a line, among those kept since the last ClearLog().
  static bool Logged(const std::string& part) {
    for (const std::string& line : platform::LogLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Advances in steps of 1/60 s: Wait(0.6f) is about 36 frames.
  void Wait(float seconds) { engine->RunSeconds(seconds, kHudFrame); }

  std::string ItemCount(int index) const {
    return Label("MainUIAnchor/ItemButtonAnchor/ItemButton" + std::to_string(index) + "/ItemCountBackgroundImage/CountText");
  }
  bool ItemEnabled(int index) const {
    engine::Button* button = ButtonAt("MainUIAnchor/ItemButtonAnchor/ItemButton" + std::to_string(index));
    return button != nullptr && button->IsInteractable();
  }
  void PressItem(int index) { Press("MainUIAnchor/ItemButtonAnchor/ItemButton" + std::to_string(index)); }
  std::string ScoreLabel() const { return Label("MainUIAnchor/TopUIAnchor/ScoreUIAnchor/ScoreText"); }
  std::string BestLabel() const { return Label("MainUIAnchor/TopUIAnchor/ScoreUIAnchor/BestScoreText"); }

  // Replaces the buildings on the board with `levels` (row-major, 0 = empty) and makes that
  // board the only state of the undo history.
  void Place(const std::vector<int>& levels) {
    // With a size of 4, k = 5 is row 1, column 1. A list shorter than the board leaves the
    // remaining tiles empty, and extra entries are ignored.
    const int size = board->GetMapSize();
    for (int k = 0; k < size * size; ++k) {
      TileController* tile = board->GetTile(k / size, k % size);
      if (BuildingController* b = tile->GetBuilding()) {
        // The tile lets go of the building before the board takes it back, so no tile keeps
        // pointing at a returned building.
        tile->SetBuilding(nullptr, false);
        board->TurnInBuilding(*b);
      }
    }
    for (int k = 0; k < size * size && k < static_cast<int>(levels.size()); ++k) {
      const int level = levels[static_cast<std::size_t>(k)];
      if (level > 0) board->GetTile(k / size, k % size)->SetBuilding(board->RentBuilding(level), true);
    }
    // Clearing and then saving leaves exactly one state, the new board, so an undo cannot bring
    // back what was there before.
    board->ClearPrevData();
    board->SaveCurrentBuildingState();
  }

  void Key(platform::Key key) {
    platform::InputEvent event;
    event.type = platform::InputEvent::Type::KeyDown;
    event.key = key;
    engine->PushInput(event);
    // Press and release are both queued ahead of the single frame below.
    event.type = platform::InputEvent::Type::KeyUp;
    engine->PushInput(event);
    engine->RunFrames(1, kHudFrame);
  }

  // Plays moves on a board of two level-2 pairs until one scores (some direction merges).
  void ScoreAMerge() {
    for (platform::Key key : {platform::Key::Up, platform::Key::Left, platform::Key::Right, platform::Key::Down}) {
      // Laid out again for each direction, because the move before may have changed the board.
      Place({2, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      Key(key);
      Wait(0.4f);
      // Read after the wait, so the move has had 0.4 s to finish. The score must be 0 when this
      // helper is called; otherwise it returns after the first key whether or not anything merged.
      if (board->GetCurrentScore() > 0) return;
    }
    FAIL() << "no direction merged the pairs";
  }

  // A full 4 x 4 board of alternating levels: nothing can move or merge.
  static std::vector<int> StuckBoard() { return {3, 4, 3, 4, 4, 3, 4, 3, 3, 4, 3, 4, 4, 3, 4, 3}; }

  // Ends the game: a move on a stuck board opens the no-more-moves screen.
  void RunOutOfMoves() {
    Place(StuckBoard());
    Key(platform::Key::Up);
    Wait(0.3f);
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<GameDataManager> data;
  // Belongs to the fixture, not to the scene, so its counts carry on across a second Open().
  RecordingHudServices services;
  // These four are not owned: they belong to the loaded scene and go with the engine.
  PlaySceneUIController* hud = nullptr;
  PlaySceneManager* session = nullptr;
  PlayBoardController* board = nullptr;
  NoMoreMoveUIController* screen = nullptr;
};

}  // namespace glyphora::test
