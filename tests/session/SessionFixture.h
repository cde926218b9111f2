/*
 * Runs the real play scene under test, with recorders standing in for the interface and the
 * outside services. Open builds the engine, the game data and the scene in that order, then
 * fetches the session and the board, so it must come before the other helpers, which use those
 * pointers. Place sets up a position, and Swipe and Key send input through the engine's own queue,
 * so a test drives the same path as a player. What the session does in answer is read from the
 * board or from the recorders, which keep the latest value, a count or a list of the calls.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardInvariants.h"
#include "board/BuildingController.h"
#include "board/PlayBoardController.h"
#include "board/TileController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "platform/Log.h"
#include "platform/headless/NullRenderBackend.h"
#include "session/PlaySceneHud.h"
#include "session/PlaySceneManager.h"
#include "session/PlaySceneServices.h"
#include "session/SessionComponents.h"

namespace glyphora::test {

// The time step handed to the engine for each frame; RunSeconds(0.1f, kFrame) therefore covers
// about six frames.
constexpr float kFrame = 1.0f / 60.0f;

// Records the session's calls into the interface.
class RecordingHud final : public PlaySceneHud {
 public:
  void SetScore(int score) override { this->score = score; }
  void SetBestScore(int best) override { bestScore = best; }
  // The item type's numeric value is the index here and in SetItemCount, so it has to stay within
  // 0 to 2 to fit the three-entry arrays.
  void SetItemButtonInteractable(ItemType type, bool on) override { items[static_cast<int>(type)] = on ? 1 : 0; }
  void SetItemCount(ItemType type, int count) override { itemCounts[static_cast<int>(type)] = count; }
  void SetBuildingInfoButton(int current, int max, int waiting) override { infoButton = {current, max, waiting}; }
  void SetOnOffItemButtonLevelUpState(bool isOn) override { levelUpState = isOn ? 1 : 0; }
  void SetControllerVisible(bool isVisible) override { padVisible = isVisible ? 1 : 0; }
  bool OpenNoMoreMoves(bool) override {
    ++noMoreMoves;
    // The session gets whatever answer the test has put in this flag; the call is counted either
    // way.
    return hasNoMoreMovesScreen;
  }
  void HideBalloon() override { ++balloonHidden; }
  void ShowBalloon() override { ++balloonShown; }
  void PlaySantaAction() override { ++santas; }
  bool OfferStartingGift(int level, std::function<void()> onYes) override {
    // The offer is only stored, not answered: a test accepts it by calling giftYes itself.
    giftLevel = level;
    giftYes = std::move(onYes);
    return true;
  }

  // The -1 values mean "never called", which keeps a missing call apart from a real 0 or a switch
  // turned off.
  int score = -1;
  int bestScore = -1;
  int items[3] = {-1, -1, -1};
  int itemCounts[3] = {-1, -1, -1};
  std::vector<int> infoButton;
  int levelUpState = -1;
  int padVisible = -1;
  int noMoreMoves = 0;
  bool hasNoMoreMovesScreen = false;
  int balloonHidden = 0;
  int balloonShown = 0;
  int santas = 0;
  int giftLevel = 0;
  std::function<void()> giftYes;
};

// Records sounds and events instead of playing and sending them.
class RecordingServices final : public PlaySceneServices {
 public:
  void PlaySimpleSound(std::string_view path) override { sounds.emplace_back(path); }
  void PlayBGM(int index, float) override { music.push_back(index); }
  void SetBgmVolume(float volume) override { bgmVolume = volume; }
  // Only the event name is kept, so tests cannot check the two other arguments.
  void SendAnalyticsEvent(std::string_view name, std::string_view, std::string_view) override { events.emplace_back(name); }
  void ReportAchievementProgress(std::string_view id, double) override { achievements.emplace_back(id); }

  std::vector<std::string> sounds;
  std::vector<int> music;
  float bgmVolume = 1;
  std::vector<std::string> events;
  std::vector<std::string> achievements;
};

struct SessionOptions {
  // A June date by default, outside the November and December in which the Santa tests expect him,
  // so other tests play without him.
  platform::DateTime now{2026, 6, 15, 12, 0, 0};
  int screenWidth = 750;
  int screenHeight = 1334;
  int age = 0;
  int controller = PlaySceneManager::kSwipeControl;
  bool drawn = false;  // frames are drawn (through the null renderer), so pictures are loaded and decoded
};

// The play scene built from its template over a fresh record, started with one frame.
class SessionTest : public ::testing::Test {
 protected:
  ~SessionTest() override {
    // The recorders are members of this fixture, so the static pointers to them are cleared before
    // they go.
    PlaySceneManager::SetHud(nullptr);
    PlaySceneManager::SetServices(nullptr);
    PlayBoardController::SetContinueOfferDialog(nullptr);
    // The engine goes while the shared game data is still set, so scene parts destroyed with it
    // can still reach that data. Left to the member order, data would be destroyed first, as it is
    // declared after engine.
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
  }

  void Open(const SessionOptions& options = {}) {
    platform::SetLogEcho(false);
    platform::ClearLog();
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    // A fixed clock makes date-dependent behaviour follow options.now and not the day the test is
    // run.
    config.clock = std::make_unique<platform::FixedClock>(options.now);
    config.device.screenWidth = options.screenWidth;
    config.device.screenHeight = options.screenHeight;
    if (options.drawn) config.renderer = std::make_unique<platform::NullRenderBackend>(options.screenWidth, options.screenHeight);
    engine = std::make_unique<engine::Engine>(std::move(config));
    data = std::make_unique<GameDataManager>(engine->Preferences());
    // The shared instance is set before the scene is built, so scene code that looks it up finds
    // this record.
    GameDataManager::SetSharedInstance(data.get());
    data->LoadData();
    data->SetIsFirstPlay(false);
    // The options are applied after LoadData, so that loading cannot replace them.
    data->SetController(options.controller);
    data->_playerStat._selectedAgeIndex = options.age;
    // The recorders are in place before the scene is built and runs its first frame, so calls made
    // during the start are recorded too.
    PlaySceneManager::SetHud(&hud);
    PlaySceneManager::SetServices(&services);
    scene = BuildPlayScene(*engine);
    // A failed ASSERT returns from the function it stands in, which is why Open has to return
    // void.
    ASSERT_NE(scene, nullptr);
    engine->RunFrames(1, kFrame);
    session = PlaySceneManager::GetSharedInstance();
    board = PlayBoardController::GetSharedInstance();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(board, nullptr);
  }

  // Replaces the buildings on the board with `levels` (row-major, 0 = empty).
  void Place(const std::vector<int>& levels) {
    const int size = board->GetMapSize();
    // Every tile is emptied first, even when levels is short. The building is taken off its tile
    // before it is handed back to the board, so no tile still points to a returned one.
    for (int k = 0; k < size * size; ++k) {
      TileController* tile = board->GetTile(k / size, k % size);
      if (BuildingController* b = tile->GetBuilding()) {
        tile->SetBuilding(nullptr, false);
        board->TurnInBuilding(*b);
      }
    }
    // Missing entries leave their tiles empty and surplus ones are ignored. On a board four tiles
    // wide, k = 7 is row 1, column 3.
    for (int k = 0; k < size * size && k < static_cast<int>(levels.size()); ++k) {
      if (levels[static_cast<std::size_t>(k)] > 0) {
        board->GetTile(k / size, k % size)->SetBuilding(board->RentBuilding(levels[static_cast<std::size_t>(k)]), true);
      }
    }
  }

  // Builds the list for Place and changes nothing itself. On a board four tiles wide, (1, 1, 2)
  // gives sixteen entries with a 2 at index 5.
  std::vector<int> OneBuilding(int row, int column, int level) const {
    std::vector<int> levels(static_cast<std::size_t>(board->GetMapSize() * board->GetMapSize()), 0);
    levels[static_cast<std::size_t>(row * board->GetMapSize() + column)] = level;
    return levels;
  }

  // Only queues the event; the caller runs the frames, and so decides whether events share a frame
  // or are spread over several.
  void Pointer(platform::InputEvent::Type type, float x, float y) {
    platform::InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    engine->PushInput(event);
  }

  // A drag in screen pixels from (x0, y0) through the given points, then release; one frame.
  void Swipe(float x0, float y0, std::initializer_list<std::pair<float, float>> path) {
    using Type = platform::InputEvent::Type;
    // Press, moves and release are all queued before the single frame runs. The points are
    // absolute screen positions, and the release repeats the last one, or the press position if
    // the path is empty.
    Pointer(Type::PointerDown, x0, y0);
    float x = x0;
    float y = y0;
    for (auto [px, py] : path) {
      Pointer(Type::PointerMove, px, py);
      x = px;
      y = py;
    }
    Pointer(Type::PointerUp, x, y);
    engine->RunFrames(1, kFrame);
  }

  void Key(platform::Key key) {
    // One event object serves for both press and release, so the key carries over; both are queued
    // before the one frame.
    platform::InputEvent event;
    event.type = platform::InputEvent::Type::KeyDown;
    event.key = key;
    engine->PushInput(event);
    event.type = platform::InputEvent::Type::KeyUp;
    engine->PushInput(event);
    engine->RunFrames(1, kFrame);
  }

  int BuildingCount() const {
    const std::vector<int> levels = board->GetBoardLevels();
    return static_cast<int>(levels.size() - static_cast<std::size_t>(std::count(levels.begin(), levels.end(), 0)));
  }

  void ExpectInvariants() const {
    // ADD_FAILURE does not stop the test, so every violation found is reported.
    for (const std::string& violation : CheckBoardInvariants(*board)) ADD_FAILURE() << violation;
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<GameDataManager> data;
  RecordingHud hud;
  RecordingServices services;
  // These three are borrowed pointers into the running scene; after engine.reset() they must not
  // be used until Open has run again.
  engine::SceneObject* scene = nullptr;
  PlaySceneManager* session = nullptr;
  PlayBoardController* board = nullptr;
};

}  // namespace glyphora::test
