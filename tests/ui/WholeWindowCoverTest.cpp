// On a window of another shape than the game's, what stands for the whole screen under a popup
// (its dim, its backdrop, a side panel) covers the whole window, not only the game's column.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/CanvasMapping.h"
#include "engine/components/Canvas.h"
#include "ui/collection/BuildingInfoUIController.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/dialogs/PauseUIController.h"
#include "ui/gifts/DailyBonusUIController.h"
#include "ui/leaderboard/LeaderboardUIController.h"
#include "ui/settings/LanguageSettingUIController.h"
#include "ui/settings/TutorialUIController.h"
#include "ui/transfer/TransferCodeUIController.h"
#include "ui/update/NewUpdatePopupUIController.h"

namespace glyphora::test {
namespace {

using Pixel = std::array<int, 3>;

struct Window {
  const char* what;
  int width, height;
  platform::PlatformKind platform;
};

const std::vector<Window> kWindows = {
    {"tall 300 x 900", 300, 900, platform::PlatformKind::Desktop},
    {"tall iPhone 390 x 844", 390, 844, platform::PlatformKind::IPhone},
    {"wide 1280 x 720", 1280, 720, platform::PlatformKind::Desktop},
};

class WholeWindowCoverTest : public HudSceneTest {
 protected:
  void OpenOn(const Window& window) {
    Open({.platform = window.platform, .renderWidth = window.width, .renderHeight = window.height, .allPanels = true});
    // The day's bonus is taken: nothing opens by itself.
    engine->Preferences().SetString(DailyBonusUIController::kTimeKey, "2026-06-15 00:00:00");
    Wait(1.0f);
    ASSERT_FALSE(DailyBonusUIController::GetSharedInstance()->IsOpen());
  }

  std::vector<std::uint8_t> Frame() {
    engine->Render();
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(engine->Renderer()->ReadPixels(rgba, width, height));
    return rgba;
  }
  Pixel At(const std::vector<std::uint8_t>& rgba, engine::Vec2 point) const {
    const std::size_t i = (static_cast<std::size_t>(point.y) * static_cast<std::size_t>(engine->ScreenSize().x) +
                           static_cast<std::size_t>(point.x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }

  // Points beyond the game's column, clear of the HUD's parts that a phone places there.
  std::vector<engine::Vec2> BeyondTheColumn() const {
    const engine::Vec2 s = engine->ScreenSize();
    if (engine::CanvasMapping::ForScreen(s).Margin().y > 0) return {{2, 2}, {s.x - 3, 2}, {2, s.y - 3}, {s.x - 3, s.y - 3}};
    return {{2, s.y / 4}, {s.x - 3, s.y / 4}, {2, s.y * 3 / 4}, {s.x - 3, s.y * 3 / 4}};
  }
  // A canvas point on the screen, in pixels.
  engine::Vec2 OnScreen(engine::Vec2 canvasPoint) const {
    return engine::CanvasMapping::ForScreen(engine->ScreenSize()).ToScreen(canvasPoint);
  }
};

// Every popup's dim darkens the space beyond the game's column as it darkens the game.
TEST_F(WholeWindowCoverTest, EveryPopupDimsTheWholeWindow) {
  struct Case {
    const char* popup;
    std::function<void()> open;
  };
  const std::vector<Case> cases = {
      {"no-more-moves screen", [this] { RunOutOfMoves(); }},
      {"two-button dialog",
       [] {
         PopupUIController::SharedInstance()->SetOnPopupUI("Title", "Text", "Pop_Restart_Yes", "Pop_Restart_No", VoidCallback(),
                                                           VoidCallback());
       }},
      {"pause panel", [] { PauseUIController::SharedInstance()->SetOnSettingUI(); }},
      {"settings", [this] { Press("MainUIAnchor/BottomUIAnchor/SettingButton"); }},
      {"language chooser", [] { LanguageSettingUIController::GetSharedInstance()->SetOnUI(); }},
      {"daily bonus", [] { DailyBonusUIController::GetSharedInstance()->SetOnOff(true); }},
      {"collection", [this] { Press("MainUIAnchor/BottomUIAnchor/BuildingInfoButton"); }},
      {"how to play", [] { TutorialUIController::GetSharedInstance()->SetOnTutorial(); }},
      {"leaderboard", [] { LeaderboardUIController::GetSharedInstance()->SetOnUI(); }},
      {"transfer code", [] { TransferCodeUIController::GetSharedInstance()->SetOnUI(); }},
      {"update notice", [] { NewUpdatePopupUIController::SharedInstance()->SetOnPopupUI(); }},
      {"loading", [] { LoadingUIController::SharedInstance()->SetOnOffLoadingUI(true); }},
      {"shared card",
       [this] {
         Press("MainUIAnchor/BottomUIAnchor/CaptureButton");
         Wait(1.0f);
       }},
  };
  for (const Window& window : kWindows) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(window.what) + ", " + c.popup);
      OpenOn(window);
      const std::vector<std::uint8_t> before = Frame();
      c.open();
      Wait(0.6f);
      const std::vector<std::uint8_t> after = Frame();
      for (const engine::Vec2 point : BeyondTheColumn()) {
        const Pixel was = At(before, point);
        const Pixel is = At(after, point);
        for (int k = 0; k < 3; ++k) {
          EXPECT_LE(is[k], was[k] * 85 / 100 + 2) << "channel " << k << " at (" << point.x << ", " << point.y << ")";
        }
      }
    }
  }
}

// Where a phone places the HUD's bars above and below the game, the settings' backdrop hides
// them, and presses there land on the settings' dim, not on the HUD's tabs beneath.
TEST_F(WholeWindowCoverTest, SettingsCoverThePhonesBarsAboveTheGame) {
  OpenOn(kWindows[1]);
  const engine::SceneObject* tab = Object("MainUIAnchor/TopUIAnchor/AgeButton");
  const engine::Vec2 centre = tab->CanvasCenter();
  const float tabTop = centre.y + tab->CanvasSize().y * 0.5f;
  const engine::Vec2 onTab = OnScreen({centre.x, tabTop - 10});
  ASSERT_LT(onTab.y, OnScreen({0, engine::Canvas::kHeight * 0.5f}).y) << "the tab reaches above the game's column";
  const engine::Vec2 onPlate = OnScreen({Object("MainUIAnchor/TopUIAnchor/ScoreUIAnchor/ScorePlate")->CanvasCenter().x, tabTop - 10});

  Press("MainUIAnchor/BottomUIAnchor/SettingButton");
  Wait(0.6f);
  const std::vector<std::uint8_t> withBar = Frame();
  Object("MainUIAnchor/TopUIAnchor")->SetActive(false);
  const std::vector<std::uint8_t> withoutBar = Frame();
  Object("MainUIAnchor/TopUIAnchor")->SetActive(true);
  for (const engine::Vec2 point : {onTab, onPlate}) {
    EXPECT_EQ(At(withBar, point), At(withoutBar, point)) << "nothing of the top bar shows at (" << point.x << ", " << point.y << ")";
  }

  for (const auto type : {platform::InputEvent::Type::PointerDown, platform::InputEvent::Type::PointerUp}) {
    platform::InputEvent event;
    event.type = type;
    event.x = onTab.x;
    event.y = onTab.y;
    engine->PushInput(event);
    engine->RunFrames(1, kHudFrame);
  }
  Wait(0.5f);
  EXPECT_FALSE(Object("AgeSelectCanvas/AgeSelectPopup")->IsActiveInHierarchy()) << "the tab under the settings took the press";
}

// A side panel runs from the window's top to its bottom, as it runs the game's height.
TEST_F(WholeWindowCoverTest, SidePanelsRunTheTallWindowsHeight) {
  struct Case {
    const char* tab;
    const char* background;
  };
  const std::vector<Case> cases = {
      {"AgeButton", "AgeSelectCanvas/AgeSelectPopup/Background"},
      {"SpecialAgeButton", "SpecialAgeCanvas/SpecialAgePopup/Background"},
      {"MoreGamesButton", "MoreGamesCanvas/MoreGamesPopup/Background"},
  };
  for (const Window& window : {kWindows[0], kWindows[1]}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(window.what) + ", " + c.tab);
      OpenOn(window);
      Press(std::string("MainUIAnchor/TopUIAnchor/") + c.tab);
      Wait(0.6f);
      const std::vector<std::uint8_t> frame = Frame();
      const float x = OnScreen(Object(c.background)->CanvasCenter()).x;
      // Inside the game's column, low on the panel where it shows nothing but itself; above and
      // below the column, inside the panel's frame at the window's edges.
      const Pixel body = At(frame, OnScreen({Object(c.background)->CanvasCenter().x, -630}));
      // The panel's middle, stretched, shades a little from top to bottom.
      for (const float y : {40.0f, engine->ScreenSize().y - 41}) {
        const Pixel seen = At(frame, {x, y});
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], body[k], 8) << "channel " << k << " at y " << y;
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::test
