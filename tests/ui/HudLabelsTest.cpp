/*
 * Checks what the HUD shows and what its buttons set off, by loading the whole play scene and
 * reading labels, images and positions back from it. A test opens the scene, sets up a score, a
 * board or a record value, acts through a controller or a button, and lets enough frames pass
 * before it looks. Answers that come from outside the scene, such as signing in, are played by the
 * fixture's recording services.
 */
#include <algorithm>

#include "HudFixture.h"
#include "engine/CanvasMapping.h"
#include "engine/components/Image.h"
#include "services/KorveltaUtility.h"

namespace glyphora::test {
namespace {

class HudLabelsTest : public HudSceneTest {
 protected:
  // The number format is static state that the language cases change; without this reset a later
  // test could start with separators other than English ones.
  ~HudLabelsTest() override { KorveltaUtility::SetLocale("en"); }
};

TEST_F(HudLabelsTest, ScoresAreShownWithTheNumberFormatOfTheChosenLanguage) {
  Open();
  struct Case {
    int language;
    int score;
    const char* shown;
  };
  // The same score is grouped with commas, dots and no-break spaces. The last case returns to
  // language 0 to show that the earlier format does not stick.
  for (const Case& c : {Case{0, 0, "0"}, Case{0, 1234567, "1,234,567"}, Case{6, 1234567, "1.234.567"},
                        Case{8, 1234567, "1\u00A0234\u00A0567"}, Case{0, 1234567, "1,234,567"}}) {
    LocalizationManager::GetSharedInstance().LoadScript(c.language);
    // Set after the language is loaded, so that the labels are written with the new format.
    hud->SetScore(c.score);
    hud->SetBestScore(c.score);
    EXPECT_EQ(ScoreLabel(), c.shown) << c.language;
    EXPECT_EQ(BestLabel(), c.shown) << c.language;
  }
}

TEST_F(HudLabelsTest, BestScoreKeepsItsGameStartValueWhileTheScorePassesIt) {
  Open();
  // Written into the record before RegenerateGame(), because the label takes its value when a game
  // starts. The later score of 5000 is far above 50, yet the label must stay.
  data->_playerStat._bestScore = 50;
  session->RegenerateGame();
  EXPECT_EQ(BestLabel(), "50");
  ScoreAMerge();
  hud->SetScore(5000);
  EXPECT_EQ(BestLabel(), "50");
  EXPECT_EQ(ScoreLabel(), "5,000");
}

TEST_F(HudLabelsTest, CollectionButtonShowsRecordLevelGaugeAndRewardMarker) {
  Open();
  const std::string button = "MainUIAnchor/BottomUIAnchor/BuildingInfoButton/";
  // A level of 9 out of 9 fills the gauge to 1.0, and 0 rewards hides the marker. The second call
  // gives 3 / 9, about 0.333, and 2 rewards show it.
  hud->SetBuildingInfoButton(9, 9, 0);
  EXPECT_EQ(Label(button + "CountText"), "9");
  EXPECT_EQ(Label(button + "MaxCountText"), " / 9");
  EXPECT_FLOAT_EQ(Object(button + "Image_Guage_bar")->GetComponent<engine::Image>()->FillAmount(), 1.0f);
  EXPECT_FALSE(Object(button + "Image")->IsActiveSelf());
  EXPECT_EQ(Label(button + "TextAgeName"), LocalizationManager::GetSharedInstance().GetLocalizedString("Age_0"));

  hud->SetBuildingInfoButton(3, 9, 2);
  EXPECT_NEAR(Object(button + "Image_Guage_bar")->GetComponent<engine::Image>()->FillAmount(), 3.0f / 9.0f, 1e-5);
  EXPECT_TRUE(Object(button + "Image")->IsActiveSelf());
}

// The "new" badge on the age tabs fits its word at the word's own size in every language: a long
// word widens the badge towards the screen's middle, a short one leaves the layout as it is.
TEST_F(HudLabelsTest, TabBadgesFitTheirWordAtItsOwnSize) {
  const struct {
    int language;
    bool widens;
  } cases[] = {{0, false}, {2, true}, {7, false}, {8, false}, {9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(LocalizationManager::LocalIndexToLocalCode(c.language));
    // Drawn into an off-screen picture, since the word's pixel size is read from the text's cached
    // layout. The scene is opened anew for each language, so one badge's width cannot carry over
    // to the next.
    Open({.renderWidth = 750, .renderHeight = 1334, .language = c.language});
    for (const char* tab : {"AgeButton", "SpecialAgeButton"}) {
      SCOPED_TRACE(tab);
      engine::SceneObject* badge = Object(std::string("MainUIAnchor/TopUIAnchor/") + tab + "/UpdateNotiImage");
      ASSERT_NE(badge, nullptr);
      // Switched on by hand, then given a frame, so that the badge is laid out whether or not the
      // game would show it now.
      badge->SetActive(true);
      engine->RunFrames(1, kHudFrame);
      const engine::Text* word = badge->Find("Text")->GetComponent<engine::Text>();
      EXPECT_FALSE(word->GetText().empty());
      EXPECT_EQ(word->CachedLayout().pixels, 17) << word->GetText() << " is drawn at the badge's size";
      const engine::RectLayout& rect = badge->Rect();
      // Centre plus half the width gives the right edge. At the width of 76 the centre is at 4 (4
      // + 38 = 42); a badge 90 wide has to move its centre to -3 (-3 + 45 = 42), so growth goes to
      // the left.
      EXPECT_FLOAT_EQ(rect.anchoredPosition.x + rect.size.x / 2, 42) << "the right edge stays at the tab's";
      EXPECT_EQ(rect.size.x > 76, c.widens) << rect.size.x;
      EXPECT_LE(rect.size.x, 100) << "the badge stays within its tab";
    }
  }
}

TEST_F(HudLabelsTest, PanelsThatAreNotBuiltLogAndLeaveTheHudInPlace) {
  Open();
  for (const char* button : {"MainUIAnchor/TopUIAnchor/AgeButton", "MainUIAnchor/BottomUIAnchor/SettingButton",
                             "MainUIAnchor/BottomUIAnchor/BuildingInfoButton"}) {
    // Cleared for each button, so a message from the one before cannot satisfy the check.
    platform::ClearLog();
    Press(button);
    EXPECT_TRUE(Logged("not available yet")) << button;
  }
  Press("MainUIAnchor/BottomUIAnchor/CaptureButton");
  Wait(0.6f);
  EXPECT_TRUE(Object("MainUIAnchor/ItemButtonAnchor")->IsActiveSelf()) << "no card opened, so the bar stays";
  EXPECT_FALSE(Object("MainUIAnchor/FX_CameraFlash")->IsActiveSelf());
  EXPECT_FLOAT_EQ(Object("MainUIAnchor")->LocalPosition().x, 0);
}

TEST_F(HudLabelsTest, RewardEffectFliesFromTheBuildingToTheCollectionButtonAndGoes) {
  Open();
  // The level 3 stands at index 5, which is row 1, column 1.
  Place({0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  engine::SceneObject& building = board->GetTile(1, 1)->GetBuilding()->Owner();
  hud->StartRewardFX(building);
  engine->RunFrames(1, kHudFrame);
  engine::SceneObject* effect = engine->Find("RewardFx");
  ASSERT_NE(effect, nullptr);
  const engine::Vec3 start = effect->WorldPosition();
  EXPECT_NEAR(start.x, building.WorldPosition().x, 0.2f);
  // About 1.12 s after the start the effect is still there and near its goal; 0.3 s later it must
  // be gone. It is looked up by name each time, because a kept pointer would not survive its
  // removal.
  Wait(1.1f);
  // The collection button sits at the lower left of the view.
  ASSERT_NE(engine->Find("RewardFx"), nullptr);
  EXPECT_LT(engine->Find("RewardFx")->WorldPosition().y, -4.5f);
  EXPECT_LT(engine->Find("RewardFx")->WorldPosition().x, -0.5f);
  Wait(0.3f);
  EXPECT_EQ(engine->Find("RewardFx"), nullptr);
}

TEST_F(HudLabelsTest, LeaderboardButtonSignsInFirstAndShowsNothingWhenThatFails) {
  Open();
  const std::string button = "MainUIAnchor/TopUIAnchor/ScoreUIAnchor/RankingButton";
  // The first press tries to sign in and fails, so no leaderboard opens. The second signs in and
  // opens it (2 sign-ins, 1 leaderboard), and the third opens it without asking again.
  Press(button);
  EXPECT_EQ(services.signIns, 1);
  EXPECT_EQ(services.leaderboards, 0);
  services.signInSucceeds = true;
  Press(button);
  EXPECT_EQ(services.leaderboards, 1);
  Press(button);
  EXPECT_EQ(services.signIns, 2) << "signed in now: straight to the leaderboard";
  EXPECT_EQ(services.leaderboards, 2);
}

TEST_F(HudLabelsTest, StartingGiftIsOfferedOnAFreshBoardAndPlacedOnYes) {
  // Record level 7 in the Stone age (index 6): the gift is a level-7 building.
  Open({.stoneRecordIndex = 6});
  Wait(0.6f);
  PopupUIController* popup = PopupUIController::SharedInstance();
  ASSERT_TRUE(popup->IsShowing());
  // The message must name the level, 7, and have no '*' left in it.
  EXPECT_EQ(Label("PopupCanvas/PopupUI/BackgroundImage/ScriptText").find('*'), std::string::npos);
  EXPECT_NE(Label("PopupCanvas/PopupUI/BackgroundImage/ScriptText").find('7'), std::string::npos);
  Press("PopupCanvas/PopupUI/BackgroundImage/YesButton");
  const std::vector<int> levels = board->GetBoardLevels();
  // Counts level 7 alone, so other buildings on the fresh board do not matter.
  EXPECT_EQ(std::count(levels.begin(), levels.end(), 7), 1);
}

// The tall-screen offsets count from the screen's edges, which lie beyond the letter-boxed
// canvas by the canvas's margin.
TEST_F(HudLabelsTest, TallIPhoneScreensRestTheBarsLower) {
  struct Case {
    platform::PlatformKind platform;
    int width;
    int height;
    float topY;
    float bottomY;
    bool tall;
  };
  // Both platform and shape decide: the 1242 x 2208 iPhone is too short for the offsets, and the
  // 1080 x 2400 Android screen keeps the usual places although it is taller in proportion than the
  // first iPhone.
  for (const Case& c : {Case{platform::PlatformKind::IPhone, 1125, 2436, -58, -38, true},
                        Case{platform::PlatformKind::IPhone, 1242, 2208, 0, -96, false},
                        Case{platform::PlatformKind::Android, 1080, 2400, 0, -96, false}}) {
    Open({.platform = c.platform, .screenWidth = c.width, .screenHeight = c.height});
    // Added at the top and taken away at the bottom, so both bars move outwards from the canvas;
    // the other cases expect no margin.
    const float margin =
        c.tall ? engine::CanvasMapping::ForScreen({static_cast<float>(c.width), static_cast<float>(c.height)}).Margin().y
               : 0;
    EXPECT_FLOAT_EQ(Object("MainUIAnchor/TopUIAnchor")->LayoutPosition().y, c.topY + margin) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(Object("MainUIAnchor/BottomUIAnchor")->LayoutPosition().y, c.bottomY - margin)
        << c.width << "x" << c.height;
  }
}

TEST_F(HudLabelsTest, RestartAsksAndStartsAFreshGameOnYes) {
  Open();
  ScoreAMerge();
  ASSERT_GT(board->GetCurrentScore(), 0);
  Press("MainUIAnchor/BottomUIAnchor/RestartButton");
  ASSERT_TRUE(PopupUIController::SharedInstance()->IsShowing());
  EXPECT_GT(board->GetCurrentScore(), 0) << "nothing happens before the answer";
  Press("PopupCanvas/PopupUI/BackgroundImage/YesButton");
  EXPECT_EQ(board->GetCurrentScore(), 0);
  EXPECT_EQ(ScoreLabel(), "0");
  // Just the fresh board is in the undo history, so the abandoned game cannot be undone into.
  EXPECT_EQ(board->GetPrevStateCount(), 1);
}

}  // namespace
}  // namespace glyphora::test
