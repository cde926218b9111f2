// Draws the two-button dialog in every interface language with the real fonts and the software
// renderer, and writes the pictures to <build>/screenshots/: popup_<code>.png (the restart dialog
// and the dialog with the longest text side by side) and popup_languages.png (all of them), and
// the pause panel and the loading overlay in English (pause_eng.png, loading_eng.png).
// Run alone: ctest -R tests_ui, or tests_ui --gtest_filter='PopupScreenshot*'.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "platform/RenderBackend.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "services/FallbackFonts.h"
#include "services/LocalizationManager.h"
#include "services/ServiceComponents.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/dialogs/PauseUIController.h"
#include "ui/dialogs/PopupUIController.h"

namespace glyphora {
namespace {

constexpr int kScreenWidth = 750;
constexpr int kScreenHeight = 1334;
// The part of the screen around the dialog's panel.
constexpr int kCropX = 55;
// The crop is centred on the screen: (750 - 640) / 2 = 55 across and (1334 - 440) / 2 = 447 down.
// It has to stay inside the screen, because Image::Paste checks no bounds.
constexpr int kCropY = 447;
constexpr int kCropWidth = 640;
constexpr int kCropHeight = 440;

// Holds string ids, not display text. Draw looks up title and text itself but hands yes and no on
// as ids, which the dialog translates.
struct DialogTexts {
  const char* title;
  const char* text;
  const char* yes;
  const char* no;
};

constexpr DialogTexts kRestart{"Pop_Restart_Title", "Pop_Restart_Text01", "Pop_Restart_Yes", "Pop_Restart_No"};
constexpr DialogTexts kServerRecord{"Pop_Data_Title", "Pop_Data_Being", "Pop_Restart_Yes", "Pop_Restart_No"};

// A picture in memory with four bytes per pixel and no padding between rows, so a pixel's offset
// follows from width alone.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Starts as opaque white, so an area nothing is pasted on stays white. The cast comes first so
  // that the whole product is computed as std::size_t.
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 255) {}
  // Copies a `w` × `h` block of `source` at (sx, sy) to (dx, dy).
  void Paste(const std::vector<std::uint8_t>& source, int sourceWidth, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y) {
      // Offsets count bytes, and the source and this picture each use their own row width. For the
      // crop's first row on the 750-pixel screen, from = (447 * 750 + 55) * 4 = 1341220.
      const std::size_t from = (static_cast<std::size_t>(sy + y) * sourceWidth + sx) * 4;
      const std::size_t to = (static_cast<std::size_t>(dy + y) * width + dx) * 4;
      std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(from), w * 4, rgba.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  bool Save(const std::filesystem::path& file) const { return platform::SavePng(file, rgba, width, height); }
};

class PopupScreenshot : public ::testing::Test {
 protected:
  // Clearing the log here lets the checks at the end of a test see just the messages of that test.
  // The registrations come before the first Instantiate, which builds objects from templates.
  void SetUp() override {
    platform::SetLogEcho(false);
    platform::ClearLog();
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.renderer = platform::SdlRenderBackend::CreateOffscreen(kScreenWidth, kScreenHeight);
    // A failed assertion here ends the set-up and skips the test body; TearDown still runs and
    // copes with an engine that was never made.
    ASSERT_NE(config.renderer, nullptr);
    // The device reports the same size as the offscreen picture, so layout and pixels agree.
    config.device.screenWidth = kScreenWidth;
    config.device.screenHeight = kScreenHeight;
    engine = std::make_unique<engine::Engine>(std::move(config));
    RegisterServiceComponents(engine->Registry());
    RegisterDialogComponents(engine->Registry());
    ConfigureFallbackFonts(*engine);
    engine->MainCamera().SetBackground({0.55f, 0.78f, 0.93f});
  }
  // Turns the log echo back on for tests that run later in the same process.
  void TearDown() override {
    engine.reset();
    platform::SetLogEcho(true);
  }

  // Opens the dialog in the current language on a freshly built template and draws it.
  std::vector<std::uint8_t> Draw(const DialogTexts& texts) {
    // The previous dialog goes first, so two never exist at once and SharedInstance() below means
    // the new one. Its pointer is replaced on the next line.
    if (dialog != nullptr) engine->DestroyImmediate(*dialog);
    dialog = engine->Instantiate("Prefabs/UI/Popup");
    EXPECT_NE(dialog, nullptr);
    engine->RunFrames(1, 1.0f / 60);
    LocalizationManager& strings = LocalizationManager::GetSharedInstance();
    // Title and text are passed as finished strings, the captions as ids. The callbacks are empty
    // because no button is pressed here.
    PopupUIController::SharedInstance()->SetOnPopupUI(strings.GetLocalizedString(texts.title),
                                                      strings.GetLocalizedString(texts.text), texts.yes, texts.no,
                                                      VoidCallback(), VoidCallback());
    engine->RunFrames(1, 1.0f / 60);
    engine->Render();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(engine->Renderer()->ReadPixels(pixels, width, height));
    // The callers pass kScreenWidth to Paste as the row length of these pixels; another width
    // would shear the picture.
    EXPECT_EQ(width, kScreenWidth);
    return pixels;
  }

  // Every label of the dialog shows text, and none had to shrink far to fit its box.
  void ExpectLabelsFit(const std::string& code) {
    // Call this after Draw, while the dialog is still in the language named by code; the layouts
    // read below are the cached ones.
    std::vector<engine::Text*> labels;
    dialog->GetComponentsInChildren(labels);
    for (engine::Text* label : labels) {
      if (!label->Owner().IsActiveInHierarchy()) continue;
      const engine::Text::Layout& layout = label->CachedLayout();
      EXPECT_FALSE(label->GetText().empty()) << code << " " << label->Owner().Path();
      // Whole-number form of "at least 60 percent of the base size". From a base of 40, 24 pixels
      // pass (240 >= 240) and 23 fail (230 < 240).
      EXPECT_GE(layout.pixels * 10, layout.basePixels * 6)
          << code << " " << label->Owner().Path() << " shrank from " << layout.basePixels << " to " << layout.pixels
          << " pixels to fit \"" << label->GetText() << "\"";
    }
  }

  std::unique_ptr<engine::Engine> engine;
  // Borrowed from the engine, which owns the object. Null until the first Draw.
  engine::SceneObject* dialog = nullptr;
};

TEST_F(PopupScreenshot, TwoButtonDialogInEveryLanguage) {
  const std::filesystem::path folder = std::filesystem::path(GLYPHORA_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  constexpr int kLanguages = LocalizationManager::kLanguageCount;
  Image sheet(kCropWidth * 2, kCropHeight * kLanguages);
  for (int index = 0; index < kLanguages; ++index) {
    // The language is switched before Draw, which looks up its strings and builds the dialog in
    // whatever language is current.
    LocalizationManager::GetSharedInstance().LoadScript(index);
    const std::string code = LocalizationManager::LocalIndexToLocalCode(index);
    Image pair(kCropWidth * 2, kCropHeight);
    int column = 0;
    for (const DialogTexts* texts : {&kRestart, &kServerRecord}) {
      const std::vector<std::uint8_t> screen = Draw(*texts);
      ExpectLabelsFit(code);
      pair.Paste(screen, kScreenWidth, kCropX, kCropY, kCropWidth, kCropHeight, column * kCropWidth, 0);
      // One row per language and one column per dialog: index 2, column 1 lands at (640, 880). The
      // pair picture takes the same crop, in row 0.
      sheet.Paste(screen, kScreenWidth, kCropX, kCropY, kCropWidth, kCropHeight, column * kCropWidth, index * kCropHeight);
      ++column;
    }
    EXPECT_TRUE(pair.Save(folder / ("popup_" + code + ".png")));
  }
  EXPECT_TRUE(sheet.Save(folder / "popup_languages.png"));
  // The log was last cleared in SetUp, so one look here covers the dialogs of all languages.
  EXPECT_FALSE(platform::LogContains("Resources: missing font")) << "every language font is in the asset folder";
  EXPECT_FALSE(platform::LogContains("ID does not exist"));
}

TEST_F(PopupScreenshot, PausePanelAndLoadingOverlay) {
  const std::filesystem::path folder = std::filesystem::path(GLYPHORA_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  // Index 0 is loaded explicitly, so the pictures don't depend on the language an earlier test
  // left behind.
  LocalizationManager::GetSharedInstance().LoadScript(0);
  engine->Instantiate("Prefabs/UI/Pause");
  engine->Instantiate("Prefabs/UI/Loading");
  engine->RunFrames(1, 1.0f / 60);
  PauseUIController::SharedInstance()->SetOnSettingUI();
  engine->RunFrames(1, 1.0f / 60);
  EXPECT_TRUE(engine->SaveScreenshot(folder / "pause_eng.png"));
  // The panel is closed before the overlay opens, so that the second picture doesn't show both.
  PauseUIController::SharedInstance()->CloseUI();
  LoadingUIController::SharedInstance()->SetOnOffLoadingUI(true);
  engine->RunFrames(1, 1.0f / 60);
  EXPECT_TRUE(engine->SaveScreenshot(folder / "loading_eng.png"));
}

}  // namespace
}  // namespace glyphora
