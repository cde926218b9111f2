// Texts of the tutorial and of the no-more-moves screen, drawn with the real fonts on the
// smallest phone window in every language: they wrap before they shrink, so each is drawn at the
// size its layout asks rather than kept on one line at a tiny size.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardComponents.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "services/FallbackFonts.h"
#include "services/LocalizationManager.h"
#include "services/ServiceComponents.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/hud/HudComponents.h"
#include "ui/result/NoMoreMoveUIController.h"
#include "ui/settings/SettingComponents.h"
#include "ui/settings/TutorialUIController.h"

namespace glyphora::test {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;

class LabelSizeTest : public ::testing::Test {
 protected:
  ~LabelSizeTest() override { engine.reset(); }

  void Open(int language) {
    engine.reset();
    platform::SetLogEcho(false);
    platform::ClearLog();
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.device.screenWidth = kWidth;
    config.device.screenHeight = kHeight;
    config.renderer = platform::SdlRenderBackend::CreateOffscreen(kWidth, kHeight);
    engine = std::make_unique<engine::Engine>(std::move(config));
    RegisterServiceComponents(engine->Registry());
    RegisterDialogComponents(engine->Registry());
    RegisterBoardComponents(engine->Registry());
    RegisterHudComponents(engine->Registry());
    RegisterSettingComponents(engine->Registry());
    ConfigureFallbackFonts(*engine);
    LocalizationManager::GetSharedInstance().LoadScript(language);
    for (const char* path : {"Prefabs/UI/Tutorial", "Prefabs/UI/NoMoreMove"}) {
      ASSERT_NE(engine->Instantiate(path), nullptr) << path;
    }
    engine->RunFrames(1, kFrame);
  }

  // The drawn size of the label at `path` under `panel`, as a share of the size its layout asks.
  static float DrawnShare(engine::SceneObject& panel, const std::string& path, std::string& text) {
    engine::SceneObject* object = panel.Find(path);
    if (object == nullptr) return 0;
    const auto* label = object->GetComponent<engine::Text>();
    if (label == nullptr) return 0;
    text = label->GetText();
    const float asked = label->Size() * static_cast<float>(kWidth) / 750.0f;
    return static_cast<float>(label->CachedLayout().pixels) / asked;
  }

  std::unique_ptr<engine::Engine> engine;
};

TEST_F(LabelSizeTest, TutorialLinesAndNoMoreMovesCaptionsKeepNearlyTheirLayoutSize) {
  // One step down of a tenth (16 px to 14, for Thai's tall lines) and the rounding to whole
  // pixels are allowed; 12 px to 10 is a sixth and too much.
  constexpr float kSmallestShare = 0.85f;
  for (int language = 0; language < LocalizationManager::kLanguageCount; ++language) {
    SCOPED_TRACE(LocalizationManager::LocalIndexToLocalCode(language));
    Open(language);
    TutorialUIController* tutorial = TutorialUIController::GetSharedInstance();
    NoMoreMoveUIController* noMoreMove = NoMoreMoveUIController::GetSharedInstance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(noMoreMove, nullptr);
    tutorial->SetOnTutorial();
    noMoreMove->SetOnUI(false);
    engine->RunFrames(1, kFrame);
    const struct {
      engine::SceneObject* panel;
      std::vector<std::string> labels;
    } screens[] = {
        {&tutorial->Owner(), {"BackgroundImage/Text01", "BackgroundImage/Text02", "BackgroundImage/Text03"}},
        {&noMoreMove->Owner(), {"Popup/Button_Align/Text", "Popup/Button_Exit/Text"}},
    };
    for (const auto& screen : screens) {
      for (const std::string& path : screen.labels) {
        std::string text;
        EXPECT_GE(DrawnShare(*screen.panel, path, text), kSmallestShare) << path << ": " << text;
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::test
