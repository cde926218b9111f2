#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardComponents.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "platform/Log.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "services/FallbackFonts.h"
#include "services/LocalizationManager.h"
#include "services/ServiceComponents.h"
#include "session/PlaySceneHud.h"
#include "ui/ages/AgeSelectComponents.h"
#include "ui/ages/AgeSelectSession.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/DialogComponents.h"

namespace glyphora::test {

constexpr float kPanelFrame = 1.0f / 60.0f;

// Stands in for the play session: records the age started, the counter and the HUD calls.
class FakeAgeSession final : public engine::Lifetime, public AgeSelectSession, public PlaySceneHud {
 public:
  void StartAge(int ageIndex) override { startedAges.push_back(ageIndex); }
  int GetNewBuildingCount(int ageIndex) override { return newBuildingCount; }
  void SetNewBuildingCount(int count) override { newBuildingCount = count; }
  void SetOnOffEvolveMode(bool isEvolveMode) override { evolveModeCalls.push_back(isEvolveMode); }
  PlaySceneHud& SessionHud() override { return *this; }

  void SetScore(int value) override { score = value; }
  void SetItemCount(ItemType type, int count) override { itemCounts[static_cast<int>(type)] = count; }
  void SetBuildingInfoButton(int current, int max, int waiting) override { infoButton = {current, max, waiting}; }

  std::vector<int> startedAges;
  int newBuildingCount = -1;
  std::vector<bool> evolveModeCalls;
  int score = -1;
  int itemCounts[3] = {-1, -1, -1};
  std::vector<int> infoButton;
};

struct PanelOptions {
  int age = 0;
  // Draws with the software renderer (texts are measured and screenshots can be taken).
  bool draw = false;
  // Interface language index, loaded before the panels are built.
  int language = 0;
};

// The age panels, the collection, its reward panel and notice and the two-button dialog, built
// from their templates over a fresh record and a stand-in session, started with one frame.
class AgePanelTest : public ::testing::Test {
 protected:
  ~AgePanelTest() override {
    data.reset();
    engine.reset();
    GameDataManager::SetSharedInstance(nullptr);
  }

  void Open(const PanelOptions& options = {}) {
    // A case table opens one scene after the other; the old one goes first.
    GameDataManager::SetSharedInstance(nullptr);
    data.reset();
    engine.reset();
    platform::SetLogEcho(false);
    platform::ClearLog();
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.device.screenWidth = 750;
    config.device.screenHeight = 1334;
    if (options.draw) config.renderer = platform::SdlRenderBackend::CreateOffscreen(750, 1334);
    engine = std::make_unique<engine::Engine>(std::move(config));
    RegisterServiceComponents(engine->Registry());
    RegisterDialogComponents(engine->Registry());
    RegisterBoardComponents(engine->Registry());
    RegisterAgeSelectComponents(engine->Registry());
    if (options.draw) ConfigureFallbackFonts(*engine);
    data = std::make_unique<GameDataManager>(engine->Preferences());
    GameDataManager::SetSharedInstance(data.get());
    data->LoadData();
    data->_playerStat._selectedAgeIndex = options.age;
    data->_currentUnlockBuildingCount = data->_playerStat._unlockBuildingIndex;
    session = std::make_unique<FakeAgeSession>();
    AgeSelectSession::Register(*session, *session);
    LocalizationManager::GetSharedInstance().LoadScript(options.language);
    BuildPanels();
  }

  void BuildPanels() {
    for (const char* path : {"Prefabs/UI/AgeSelect", "Prefabs/UI/SpecialAgeSelect", "Prefabs/UI/BuildingInfo", "Prefabs/UI/Popup"}) {
      ASSERT_NE(engine->Instantiate(path), nullptr) << path;
    }
    engine->RunFrames(1, kPanelFrame);
  }

  engine::SceneObject& Object(const std::string& path) const {
    engine::SceneObject* found = engine->Find(path);
    EXPECT_NE(found, nullptr) << path;
    static engine::SceneObject missing("missing");
    return found != nullptr ? *found : missing;
  }

  // Presses the button at `path` and lets one frame run; false when it did not act.
  bool Press(const std::string& path) {
    engine::Button* button = Object(path).GetComponent<engine::Button>();
    const bool acted = button != nullptr && Object(path).IsActiveInHierarchy() && button->Press();
    engine->RunFrames(1, kPanelFrame);
    return acted;
  }

  void BackKey() {
    AndroidBackButtonManager::GetSharedInstance().DispatchBackButton();
    engine->RunFrames(1, kPanelFrame);
  }

  bool IsShown(const std::string& path) const { return Object(path).IsActiveInHierarchy(); }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<GameDataManager> data;
  std::unique_ptr<FakeAgeSession> session;
};

}  // namespace glyphora::test
