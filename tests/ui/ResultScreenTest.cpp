#include "HudFixture.h"
#include "services/KorveltaUtility.h"

namespace glyphora::test {
namespace {

constexpr const char* kPopup = "NoMoreMoveCanvas/NoMoreMoveUI/Popup/";
constexpr const char* kResult = "MainUIAnchor/ResultUIAnchor/";

using ResultScreenTest = HudSceneTest;

TEST_F(ResultScreenTest, NoMoveLeftOpensTheScreenWithTheAlignOffer) {
  Open();
  RunOutOfMoves();
  ASSERT_TRUE(screen->IsShowing());
  EXPECT_TRUE(Object(std::string(kPopup) + "Button_Align")->IsActiveSelf());
  EXPECT_FLOAT_EQ(Object(std::string(kPopup) + "Button_Exit")->LayoutPosition().x, 125);
  Wait(0.6f);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/TopUIAnchor")->LayoutPosition().y, 700) << "the HUD slides away";
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/ItemButtonAnchor")->LayoutPosition().x, -700);
  EXPECT_EQ(session->GetFinishedGameCount(), 0) << "the game is not over yet";

  // Back to the board: the bars return and the board is left as it was.
  Press(std::string(kPopup) + "Button_ReturnToGame");
  EXPECT_FALSE(screen->IsShowing());
  Wait(0.6f);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/TopUIAnchor")->LayoutPosition().y, 0);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/BottomUIAnchor")->LayoutPosition().y, -96);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/ItemButtonAnchor")->LayoutPosition().x, 0);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/ItemButtonAnchor")->LayoutPosition().y, 0);
  EXPECT_EQ(board->GetBoardLevels(), StuckBoard());
}

TEST_F(ResultScreenTest, AlignIsOfferedOncePerGame) {
  Open({.cleaner = 0});
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Align");
  EXPECT_FALSE(screen->IsShowing());
  EXPECT_TRUE(data->_playerStat._isAdViewSort);
  EXPECT_NE(board->GetBoardLevels(), StuckBoard()) << "the buildings are sorted by level";

  // The stuck board again: only the way back and the exit, the exit centred.
  RunOutOfMoves();
  ASSERT_TRUE(screen->IsShowing());
  EXPECT_FALSE(Object(std::string(kPopup) + "Button_Align")->IsActiveSelf());
  EXPECT_FLOAT_EQ(Object(std::string(kPopup) + "Button_Exit")->LayoutPosition().x, 0);
}

TEST_F(ResultScreenTest, BackKeyClosesTheScreen) {
  Open();
  RunOutOfMoves();
  ASSERT_TRUE(screen->IsShowing());
  Key(platform::Key::Back);
  EXPECT_FALSE(screen->IsShowing());
}

TEST_F(ResultScreenTest, EndingTheGameCountsUpTheScoreSavesTheBestAndANewGameFollows) {
  Open();
  services.signedIn = true;
  data->_playerStat._bestScore = 1;
  ScoreAMerge();
  const int score = board->GetCurrentScore();
  ASSERT_GT(score, 1);
  const std::string bestAtStart = BestLabel();
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");

  EXPECT_TRUE(hud->IsResultUI());
  EXPECT_FALSE(screen->IsShowing());
  EXPECT_FALSE(session->GetIsInputEnable()) << "swipes are locked on the result screen";
  EXPECT_EQ(data->_playerStat._bestScore, score);
  EXPECT_EQ(data->GetUndoData(), "");
  EXPECT_EQ(board->GetPrevStateCount(), 0);
  GameDataManager stored(engine->Preferences());
  stored.LoadData();
  EXPECT_EQ(stored._playerStat._bestScore, score) << "the new best is saved";
  EXPECT_EQ(services.posts, std::vector<std::string>{"glyphora.leaderboard.stone=" + std::to_string(score)});
  EXPECT_EQ(BestLabel(), bestAtStart) << "the best-score label changes at the next game start";
  EXPECT_EQ(Label(std::string(kResult) + "BestScoreText"), KorveltaUtility::GetDecimalMarkNumber(score));

  Wait(1.5f);
  const std::string midway = Label(std::string(kResult) + "ScoreText");
  EXPECT_NE(midway, "0");
  EXPECT_NE(midway, KorveltaUtility::GetDecimalMarkNumber(score)) << "still counting";
  Wait(3.0f);
  EXPECT_EQ(Label(std::string(kResult) + "ScoreText"), KorveltaUtility::GetDecimalMarkNumber(score));
  EXPECT_FLOAT_EQ(Object(std::string(kResult) + "RestartButton")->LayoutPosition().x, 0);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/ResultUIAnchor")->LocalPosition().y, 0);
  EXPECT_FLOAT_EQ(Object(std::string(kResult) + "SHARE")->LocalScale().x, 1);
  EXPECT_FALSE(Object("MainUIAnchor/ItemButtonAnchor/CancelButton")->IsActiveSelf());

  Press(std::string(kResult) + "RestartButton");
  EXPECT_FALSE(hud->IsResultUI());
  EXPECT_TRUE(session->GetIsInputEnable());
  EXPECT_EQ(board->GetCurrentScore(), 0);
  EXPECT_EQ(board->GetPrevStateCount(), 1);
  EXPECT_EQ(ScoreLabel(), "0");
  EXPECT_EQ(BestLabel(), KorveltaUtility::GetDecimalMarkNumber(score));
  Wait(2.0f);
  EXPECT_EQ(Label(std::string(kResult) + "ScoreText"), "0");
  EXPECT_FLOAT_EQ(Object(std::string(kResult) + "RestartButton")->LayoutPosition().x, 1200);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/TopUIAnchor/ScoreUIAnchor")->LayoutPosition().x, 0);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/ItemButtonAnchor")->LocalPosition().x, 0);
  EXPECT_TRUE(Object("MainUIAnchor/ItemButtonAnchor/CancelButton")->IsActiveSelf());
  EXPECT_FALSE(Object("RateUI")->IsActiveSelf());
}

TEST_F(ResultScreenTest, MovesTriedBehindTheScreensOpenNothingMore) {
  Open();
  RunOutOfMoves();
  ASSERT_TRUE(screen->IsShowing());
  Key(platform::Key::Left);
  Wait(0.3f);
  EXPECT_TRUE(screen->IsShowing());
  Press(std::string(kPopup) + "Button_Exit");
  Wait(0.6f);
  for (platform::Key key : {platform::Key::Up, platform::Key::Left, platform::Key::Right, platform::Key::Down}) {
    Key(key);
    Wait(0.3f);
  }
  EXPECT_FALSE(screen->IsShowing()) << "the game is over; the result screen stays";
  EXPECT_TRUE(hud->IsResultUI());
  Key(platform::Key::Back);
  EXPECT_FALSE(screen->IsShowing());
}

TEST_F(ResultScreenTest, ALowerScoreLeavesTheBestScore) {
  Open();
  data->_playerStat._bestScore = 999999;
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");
  EXPECT_EQ(data->_playerStat._bestScore, 999999);
  EXPECT_EQ(Label(std::string(kResult) + "BestScoreText"), "999,999");
  EXPECT_TRUE(services.posts.empty()) << "nobody is signed in";
  Wait(4.0f);
  EXPECT_EQ(Label(std::string(kResult) + "ScoreText"), "0");
}

TEST_F(ResultScreenTest, RatingPromptShowsOnceADayUntilRatedOnThisVersion) {
  Open();
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");
  Wait(4.0f);
  ASSERT_TRUE(Object("RateUI")->IsActiveSelf()) << "first game over of an installation";
  EXPECT_FLOAT_EQ(Object("RateUI")->LayoutPosition().y, PlaySceneUIController::kRateShownY);
  EXPECT_EQ(data->GetReviewDate().day, 15);

  Press(std::string(kResult) + "RestartButton");
  Wait(2.0f);
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");
  Wait(4.0f);
  EXPECT_FALSE(Object("RateUI")->IsActiveSelf()) << "not twice on one day";

  // A later day: shown again until the rate button is pressed on this version.
  data->SetReviewDate({2026, 6, 1, 0, 0, 0});
  Press(std::string(kResult) + "RestartButton");
  Wait(2.0f);
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");
  Wait(4.0f);
  ASSERT_TRUE(Object("RateUI")->IsActiveSelf());
  Press("RateUI/Button_Rate");
  EXPECT_EQ(services.storePages, 1);
  EXPECT_EQ(data->GetReviewVersion(), "1.6.0");
  EXPECT_FALSE(Object("RateUI")->IsActiveSelf());
  data->SetReviewDate({2026, 6, 1, 0, 0, 0});
  Press(std::string(kResult) + "RestartButton");
  Wait(2.0f);
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");
  Wait(4.0f);
  EXPECT_FALSE(Object("RateUI")->IsActiveSelf()) << "rated on this version";
}

}  // namespace
}  // namespace glyphora::test
