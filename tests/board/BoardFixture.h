#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "board/BoardComponents.h"
#include "board/BoardInvariants.h"
#include "board/BoardListener.h"
#include "board/BuildingController.h"
#include "board/ContinueOfferDialog.h"
#include "board/PlayBoardController.h"
#include "board/TileController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace glyphora::test {

// Simulated time is counted in these steps: 9 frames are 0.15 s and 20 frames about 0.33 s, both
// past the 0.1 s a move takes.
constexpr float kFrame = 1.0f / 60.0f;

// Records what the board tells the session.
class RecordingListener final : public BoardListener {
 public:
  void OnWonderBuilt(BuildingController& building) override { ++wonders; }
  void OnRecordRaised(int ageIndex, int recordLevel) override { records.push_back(recordLevel); }
  // A fixed answer, so no test here sees the board react to new buildings waiting.
  int GetNewBuildingCount(int) override { return 0; }
  void SetBuildingInfoButton(int current, int max, int waiting) override { infoButton = {current, max, waiting}; }
  void StartRewardFX(engine::SceneObject&) override { ++rewardEffects; }
  void SetScore(int score) override { shownScore = score; }
  void SetItemButtonInteractable(ItemType type, bool on) override { items[static_cast<int>(type)] = on ? 1 : 0; }
  void PlaySimpleSound(std::string_view path) override { sounds.emplace_back(path); }
  // Stored as "name:value"; the middle argument is dropped, so a test cannot check it here.
  void SendAnalyticsEvent(std::string_view name, std::string_view, std::string_view value) override {
    events.push_back(std::string(name) + ":" + std::string(value));
  }

  int wonders = 0;
  std::vector<int> records;
  std::vector<int> infoButton;
  int rewardEffects = 0;
  // Starts at -1, which tells a score of 0 that was reported from no report at all.
  int shownScore = -1;
  // Indexed by the ItemType value, which must stay within 0 to 2. -1 means not reported yet, 0
  // switched off, 1 switched on.
  int items[3] = {-1, -1, -1};
  std::vector<std::string> sounds;
  std::vector<std::string> events;
};

// A continue dialog whose answer the test gives.
class FakeContinueDialog final : public ContinueOfferDialog {
 public:
  // Answers nothing itself: both callbacks are kept until the test calls yes() or no(), which lets
  // it change the board in between. A second offer replaces the callbacks of the first.
  void OfferContinue(std::function<void()> onYes, std::function<void()> onNo) override {
    ++offers;
    yes = std::move(onYes);
    no = std::move(onNo);
  }
  int offers = 0;
  std::function<void()> yes;
  std::function<void()> no;
};

// A headless engine with the board template built in it, a player record of its own, and a
// recording listener. The board is not initialised until a test calls Start.
class BoardTest : public ::testing::Test {
 protected:
  // Order matters here: the clock goes into the config before the engine is made from it, and the
  // record needs the engine's preferences. The first play flag is cleared so that a board opens by
  // the rules of its age; tests of the first opening set it again before Start.
  explicit BoardTest(platform::DateTime now = {2026, 6, 15, 12, 0, 0}) {
    platform::SetLogEcho(false);
    platform::ClearLog();
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.clock = std::make_unique<platform::FixedClock>(now);
    engine = std::make_unique<engine::Engine>(std::move(config));
    RegisterBoardComponents(engine->Registry());
    data = std::make_unique<GameDataManager>(engine->Preferences());
    GameDataManager::SetSharedInstance(data.get());
    data->LoadData();
    data->SetIsFirstPlay(false);
    PlayBoardController::SetListener(&listener);
  }

  // The engine goes while the shared record is still set and alive. Left to the members' own
  // order, data would be destroyed before engine, as it is declared after it. A dialog owned by a
  // derived fixture is already gone at this point, so its pointer is cleared before the engine is
  // torn down.
  ~BoardTest() override {
    PlayBoardController::SetListener(nullptr);
    PlayBoardController::SetContinueOfferDialog(nullptr);
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
  }

  // Builds the scene (reading the stored history) and the board of the age's size.
  PlayBoardController& Start(int ageIndex) {
    // Set before the scene is created, so that the scene and InitBoard both run with the wanted
    // age.
    data->_playerStat._selectedAgeIndex = ageIndex;
    scene = engine->Instantiate("Prefabs/Scene/Board", nullptr);
    EXPECT_NE(scene, nullptr);
    board = PlayBoardController::GetSharedInstance();
    EXPECT_NE(board, nullptr);
    board->InitBoard(Constants_Glyphora::_ageBoardSize[static_cast<std::size_t>(ageIndex)]);
    return *board;
  }

  // A new board for the age: the first one is built by Start, later ones replace it.
  PlayBoardController& Rebuild(int ageIndex) {
    // Keeps the scene, so a history stored in the meantime is not picked up here. Tests that need
    // that destroy the scene and call Start again.
    if (board == nullptr) return Start(ageIndex);
    board->DestroyBoard();
    data->_playerStat._selectedAgeIndex = ageIndex;
    board->InitBoard(Constants_Glyphora::_ageBoardSize[static_cast<std::size_t>(ageIndex)]);
    return *board;
  }

  // Replaces whatever stands on the board with `levels` (row-major, 0 = empty).
  void Place(const std::vector<int>& levels) {
    // Works in two passes, because filling all tiles takes the whole stock: the old buildings must
    // be back in the pool before new ones are rented. Index k is row k / size, column k % size, so
    // 6 on a 4 x 4 board is (1, 2). A short list leaves the remaining tiles empty. Nothing is
    // added to the undo history.
    const int size = board->GetMapSize();
    for (int k = 0; k < size * size; ++k) {
      TileController* tile = board->GetTile(k / size, k % size);
      if (BuildingController* b = tile->GetBuilding()) {
        // The tile lets go of the building before it returns to the pool, so no tile still points
        // at a building that can be lent again.
        tile->SetBuilding(nullptr, false);
        board->TurnInBuilding(*b);
      }
    }
    for (int k = 0; k < size * size && k < static_cast<int>(levels.size()); ++k) {
      if (levels[static_cast<std::size_t>(k)] == 0) continue;
      BuildingController* b = board->RentBuilding(levels[static_cast<std::size_t>(k)]);
      ASSERT_NE(b, nullptr);
      board->GetTile(k / size, k % size)->SetBuilding(b, true);
    }
  }

  int LevelAt(int row, int column) const {
    const BuildingController* b = board->GetTile(row, column)->GetBuilding();
    return b != nullptr ? b->GetLevel() : 0;
  }

  // Adds one non-fatal failure per broken rule, so a single run shows them all.
  void ExpectInvariants() const {
    for (const std::string& violation : CheckBoardInvariants(*board)) ADD_FAILURE() << violation;
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<GameDataManager> data;
  RecordingListener listener;
  // Neither pointer owns its object. After a test destroys the scene, both are stale until Start
  // sets them again.
  engine::SceneObject* scene = nullptr;
  PlayBoardController* board = nullptr;
};

}  // namespace glyphora::test
