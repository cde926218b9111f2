/*
 * Plays games on the HUD scene up to a stuck board and checks what follows: the no-more-moves
 * screen, the result screen, the rating prompt and the way back into play. Open builds the scene
 * and must come first; RunOutOfMoves then brings up the no-more-moves screen, Press taps a button
 * by its path, and Wait lets slides and counters run to their end. The later tests measure parts
 * in canvas units, to show that nothing overlaps and that nothing parked off the canvas comes into
 * view on odd window shapes.
 */
#include <cmath>
#include <iterator>
#include <utility>

#include "HudFixture.h"
#include "engine/CanvasMapping.h"
#include "services/KorveltaUtility.h"

namespace glyphora::test {
namespace {

// Both prefixes end in a slash, so a part's name can be appended directly.
constexpr const char* kPopup = "NoMoreMoveCanvas/NoMoreMoveUI/Popup/";
constexpr const char* kResult = "MainUIAnchor/ResultUIAnchor/";

using ResultScreenTest = HudSceneTest;

TEST_F(ResultScreenTest, NoMoveLeftOpensTheScreenWithTheAlignOffer) {
  Open();
  RunOutOfMoves();
  ASSERT_TRUE(screen->IsShowing());
  EXPECT_TRUE(Object(std::string(kPopup) + "Button_Align")->IsActiveSelf());
  // With two buttons side by side the exit sits at 125; once the align offer is gone it moves to
  // 0, the middle.
  EXPECT_FLOAT_EQ(Object(std::string(kPopup) + "Button_Exit")->LayoutPosition().x, 125);
  // The bars slide over several frames, so their positions are read after a wait. Read at once,
  // they would still be on their way.
  Wait(0.6f);
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/TopUIAnchor")->LayoutPosition().y, 700) << "the HUD slides away";
  EXPECT_FLOAT_EQ(Object("MainUIAnchor/ItemButtonAnchor")->LayoutPosition().x, -700);
  // Running out of moves does not end the game by itself; leaving through the exit button does.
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
  // This flag records that the offer was used, and it is why the second stuck board below comes
  // without it.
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
  // A best of 1 makes the merge below a new record, so the saving path runs.
  data->_playerStat._bestScore = 1;
  ScoreAMerge();
  const int score = board->GetCurrentScore();
  // Stops here if the merge scored nothing, since the checks of a new best would then prove
  // nothing.
  ASSERT_GT(score, 1);
  // Kept from before the game ends, to show that the label in the top bar does not change together
  // with the stored best.
  const std::string bestAtStart = BestLabel();
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");

  EXPECT_TRUE(hud->IsResultUI());
  EXPECT_FALSE(screen->IsShowing());
  EXPECT_FALSE(session->GetIsInputEnable()) << "swipes are locked on the result screen";
  EXPECT_EQ(data->_playerStat._bestScore, score);
  // The ended game can't be taken back: the saved undo data and the states held by the board are
  // both emptied.
  EXPECT_EQ(data->GetUndoData(), "");
  EXPECT_EQ(board->GetPrevStateCount(), 0);
  // A second manager reads the same preferences afresh, which proves that the best was written out
  // and not merely changed in memory.
  GameDataManager stored(engine->Preferences());
  stored.LoadData();
  EXPECT_EQ(stored._playerStat._bestScore, score) << "the new best is saved";
  // Exactly one post, made because the player is signed in. ALowerScoreLeavesTheBestScore covers
  // the case without one.
  EXPECT_EQ(services.posts, std::vector<std::string>{"glyphora.leaderboard.stone=" + std::to_string(score)});
  EXPECT_EQ(BestLabel(), bestAtStart) << "the best-score label changes at the next game start";
  EXPECT_EQ(Label(std::string(kResult) + "BestScoreText"), KorveltaUtility::GetDecimalMarkNumber(score));

  Wait(1.5f);
  // Taken part-way through the count: the label must have left "0" but not yet reached the score.
  // The next wait brings the total to 4.5 seconds, past the end of the count.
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
  // The new game's opening board is already held as a state, where the ended game had left none.
  EXPECT_EQ(board->GetPrevStateCount(), 1);
  EXPECT_EQ(ScoreLabel(), "0");
  EXPECT_EQ(BestLabel(), KorveltaUtility::GetDecimalMarkNumber(score));
  // The result parts slide out while the play bars return; the positions below are those after
  // both moves.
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
  // The board is stuck and covered by the screen. The key must neither close the screen nor open
  // another.
  Key(platform::Key::Left);
  Wait(0.3f);
  EXPECT_TRUE(screen->IsShowing());
  Press(std::string(kPopup) + "Button_Exit");
  Wait(0.6f);
  // Tries all four directions, since a single one could be without effect for reasons of its own.
  for (platform::Key key : {platform::Key::Up, platform::Key::Left, platform::Key::Right, platform::Key::Down}) {
    Key(key);
    Wait(0.3f);
  }
  EXPECT_FALSE(screen->IsShowing()) << "the game is over; the result screen stays";
  EXPECT_TRUE(hud->IsResultUI());
  // With the game over, the back key must not bring the no-more-moves screen up again.
  Key(platform::Key::Back);
  EXPECT_FALSE(screen->IsShowing());
}

TEST_F(ResultScreenTest, ALowerScoreLeavesTheBestScore) {
  Open();
  // High enough that this game can't beat it: no merge is made, and the count at the end shows a
  // score of 0.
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
  Open({.platform = platform::PlatformKind::Android});
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");
  // The prompt comes after the result screen has finished arriving, hence the long wait before
  // looking for it.
  Wait(4.0f);
  ASSERT_TRUE(Object("RateUI")->IsActiveSelf()) << "first game over of an installation";
  EXPECT_FLOAT_EQ(Object("RateUI")->LayoutPosition().y, PlaySceneUIController::kRateShownY);
  // Showing the prompt stores the day. The next game over is on the same day, so that stored date
  // holds the prompt back.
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
  // The rate button does three things: it opens the store page once, remembers the version, and
  // hides the prompt.
  EXPECT_EQ(services.storePages, 1);
  EXPECT_EQ(data->GetReviewVersion(), "1.6.0");
  EXPECT_FALSE(Object("RateUI")->IsActiveSelf());
  // The stored date is moved away from today once more, so the date no longer holds the prompt
  // back and the remembered version must.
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

namespace glyphora::test {
namespace {

// A rectangle in canvas units, given by its centre and full size, with a name for failure
// messages.
struct CanvasBox {
  const char* name;
  engine::Vec2 centre;
  engine::Vec2 size;
  // Boxes overlap when they do so on both axes. Doubling the distance avoids halving the sizes:
  // widths 100 and 60 with centres 80 apart merely touch (160 < 160 is false), while at 79 they
  // overlap (158 < 160).
  bool Overlaps(const CanvasBox& other) const {
    return std::fabs(centre.x - other.centre.x) * 2 < size.x + other.size.x &&
           std::fabs(centre.y - other.centre.y) * 2 < size.y + other.size.y;
  }
  // Sharing an edge still counts as inside. A box 100 wide centred at 325 just fits a canvas 750
  // wide: 325 * 2 + 100 = 750.
  bool Inside(const CanvasBox& outer) const {
    return std::fabs(centre.x - outer.centre.x) * 2 + size.x <= outer.size.x &&
           std::fabs(centre.y - outer.centre.y) * 2 + size.y <= outer.size.y;
  }
};

// At every window shape the result screen's parts, once they have all arrived, lie on the
// panel and apart from each other: the score, the best line, the restart button and the share
// button (the header straddles the panel's top edge by design).
TEST_F(ResultScreenTest, ResultScreenPartsDoNotOverlapAtAnySize) {
  // Covers the usual 9:16 phones at several sizes, a taller phone, a wide window and a square one.
  const std::pair<int, int> sizes[] = {{450, 800}, {360, 640}, {540, 960},  {1080, 1920},
                                       {900, 1600}, {1080, 2340}, {1280, 720}, {800, 800}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Open({.screenWidth = width, .screenHeight = height});
    // Eight digits make a long best-score line, the harder case for the space around it.
    data->_playerStat._bestScore = 98765432;
    RunOutOfMoves();
    Press(std::string(kPopup) + "Button_Exit");
    Wait(5.0f);
    // Looks the part up again at each call, because every round opens a new scene. It must be
    // called after the wait, when the parts have stopped moving.
    const auto box = [this](const char* name) {
      const engine::SceneObject* part = Object(std::string(kResult) + name);
      return CanvasBox{name, part->CanvasCenter(), part->CanvasSize()};
    };
    const CanvasBox panel = box("ResultPanel");
    const CanvasBox parts[] = {box("ScoreText"), box("BestCaption"), box("BestScoreText"), box("RestartButton"),
                               box("SHARE/ShareOtherButton_Android")};
    // Canvas coordinates have their origin in the middle, so the whole canvas is a box centred on
    // (0, 0).
    const CanvasBox canvas{"canvas", {0, 0}, {750, 1334}};
    EXPECT_TRUE(panel.Inside(canvas));
    EXPECT_TRUE(box("Header").Inside(canvas));
    for (std::size_t i = 0; i < std::size(parts); ++i) {
      EXPECT_TRUE(parts[i].Inside(panel)) << parts[i].name << " leaves the panel";
      EXPECT_FALSE(parts[i].Overlaps(box("Header"))) << parts[i].name << " runs into the header";
      // Starting at i + 1 compares each pair once and never a part with itself: ten pairs for the
      // five parts.
      for (std::size_t j = i + 1; j < std::size(parts); ++j) {
        EXPECT_FALSE(parts[i].Overlaps(parts[j])) << parts[i].name << " overlaps " << parts[j].name;
      }
    }
  }
}

// On a window taller than the game the screen reaches above and below the game's column;
// what waits out of view there (the parked result screen, the bars slid away for the
// no-more-moves screen) must not show in that space.
TEST_F(ResultScreenTest, NothingParkedShowsAboveOrBelowTheGameOnATallWindow) {
  // Three times as tall as wide. Fitting the 750-unit width into 300 pixels gives a scale of 0.4,
  // so the height shows 900 / 0.4 = 2250 units; the canvas fills 1334 and leaves a margin of 458
  // above and below.
  const engine::Vec2 window{300, 900};
  Open({.screenWidth = static_cast<int>(window.x), .screenHeight = static_cast<int>(window.y)});
  const float margin = engine::CanvasMapping::ForScreen(window).Margin().y;
  // Makes sure the window really is tall enough to reveal parked parts; with a small margin the
  // checks below would pass without meaning.
  ASSERT_GT(margin, 400);
  const CanvasBox seenArea{"screen", {0, 0}, {750, 1334 + 2 * margin}};
  // A part is seen when it and its parents are active and its box reaches into the visible area,
  // margins included. Being parked just off the canvas is therefore not enough.
  const auto seen = [this, &seenArea](const std::string& path) {
    const engine::SceneObject* part = Object(path);
    return part->IsActiveInHierarchy() && CanvasBox{"part", part->CanvasCenter(), part->CanvasSize()}.Overlaps(seenArea);
  };
  const std::string resultPanel = std::string(kResult) + "ResultPanel";
  EXPECT_FALSE(seen(resultPanel)) << "before the first game ends";

  RunOutOfMoves();
  Wait(0.6f);
  EXPECT_FALSE(seen(resultPanel)) << "behind the no-more-moves screen";
  EXPECT_FALSE(seen("MainUIAnchor/TopUIAnchor"));
  EXPECT_FALSE(seen("MainUIAnchor/BottomUIAnchor"));

  Press(std::string(kPopup) + "Button_Exit");
  Wait(5.0f);
  // Shows that the test can detect the panel at all, which gives the checks for its absence their
  // weight.
  EXPECT_TRUE(seen(resultPanel));
  Press(std::string(kResult) + "RestartButton");
  Wait(2.0f);
  EXPECT_FALSE(seen(resultPanel)) << "after the return to play";
  // A screenshot card taken during play hides the item buttons and shows them again.
  hud->SetVisibleItemButtons(false);
  // Bringing the item buttons back must not bring the result screen back with them.
  hud->SetVisibleItemButtons(true);
  EXPECT_FALSE(seen(resultPanel)) << "after a screenshot card in play";
}

// The desktop has no store page to rate the game on: its player is never asked.
TEST_F(ResultScreenTest, NoRatingPromptWithoutAStorePage) {
  // Goes through the same steps as the first game over of the Android test, where the prompt does
  // appear; the platform makes the difference.
  Open({.platform = platform::PlatformKind::Desktop});
  RunOutOfMoves();
  Press(std::string(kPopup) + "Button_Exit");
  Wait(4.0f);
  EXPECT_FALSE(Object("RateUI")->IsActiveSelf());
}

}  // namespace
}  // namespace glyphora::test
