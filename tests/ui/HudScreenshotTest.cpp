// Draws the HUD in play, on the no-more-moves screen and on the result screen with the software
// renderer and writes <build>/screenshots/hud_play.png, hud_nomoremoves.png, hud_result.png and
// hud_wand.png, and the Space age's 5 x 5 board in play as hud_play_space.png, for a look by eye.
#include <filesystem>

#include "HudFixture.h"

namespace glyphora::test {
namespace {

using HudScreenshot = HudSceneTest;

TEST_F(HudScreenshot, PlayNoMoreMovesResultAndWandChoice) {
  Open({.renderWidth = 450, .renderHeight = 800});
  const std::filesystem::path folder = std::filesystem::path(GLYPHORA_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  ScoreAMerge();
  hud->SetScore(12480);
  Wait(0.5f);
  EXPECT_TRUE(engine->SaveScreenshot(folder / "hud_play.png"));

  PressItem(1);
  Wait(0.5f);
  EXPECT_TRUE(engine->SaveScreenshot(folder / "hud_wand.png"));
  Press("MainUIAnchor/ItemButtonAnchor/CancelButton");
  Wait(0.5f);

  RunOutOfMoves();
  Wait(0.6f);
  EXPECT_TRUE(engine->SaveScreenshot(folder / "hud_nomoremoves.png"));

  Press("NoMoreMoveCanvas/NoMoreMoveUI/Popup/Button_Exit");
  Wait(5.0f);
  EXPECT_TRUE(engine->SaveScreenshot(folder / "hud_result.png"));
}

TEST_F(HudScreenshot, SpaceAgeFiveByFiveBoard) {
  Open({.age = 5, .renderWidth = 450, .renderHeight = 800});
  const std::filesystem::path folder = std::filesystem::path(GLYPHORA_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(board->GetMapSize(), 5);
  Wait(0.5f);
  EXPECT_TRUE(engine->SaveScreenshot(folder / "hud_play_space.png"));
}

}  // namespace
}  // namespace glyphora::test
