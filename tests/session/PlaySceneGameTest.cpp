// Scene set-up, the start of a game, the no-move test, the spawn rule, the wonder zoom, the
// Santa roll and the starting gift of the real play scene.
#include "SessionFixture.h"
#include "board/SpriteChangeController.h"
#include "board/SpriteRendererChangeController.h"

namespace glyphora::test {
namespace {

using Dir = Direction;

// Levels 1 and 2 alternate, so no tile equals a neighbour and a full board has no merge left. For
// size 4 the first row is 1 2 1 2 and the second 2 1 2 1.
std::vector<int> Checkerboard(int size) {
  std::vector<int> levels(static_cast<std::size_t>(size * size));
  for (int k = 0; k < size * size; ++k) levels[static_cast<std::size_t>(k)] = 1 + (k / size + k % size) % 2;
  return levels;
}

TEST_F(SessionTest, TheCameraWidensForScreensNarrowerThanTheReference) {
  struct Case {
    int width, height;
    float size;
  };
  // Only the first screen is narrower than 750 x 1334. Its aspect of 0.5 is about 0.0622 below the
  // reference; times 16 that adds 0.9955 to 6.67 and gives 7.6655. The wider third screen keeps
  // 6.67.
  for (const Case c : {Case{1080, 2160, 7.6655f}, Case{750, 1334, 6.67f}, Case{1000, 1334, 6.67f}}) {
    Open({.screenWidth = c.width, .screenHeight = c.height});
    EXPECT_NEAR(engine->MainCamera().OrthographicSize(), c.size, 1e-3) << c.width << " x " << c.height;
    EXPECT_NEAR(session->GetGameCameraSize(), c.size, 1e-3);
    EXPECT_EQ(engine->GetTime().TargetFrameRate(), 60);
    engine.reset();
  }
}

TEST_F(SessionTest, TheWinterThemeRunsFromNovemberToFebruary) {
  struct Case {
    int month;
    bool winter;
  };
  // February and November are the first and last months that must still count, and March lies just
  // outside.
  for (const Case c : {Case{2, true}, Case{11, true}, Case{1, true}, Case{3, false}, Case{6, false}}) {
    Open({.now = {2026, c.month, 10, 12, 0, 0}});
    EXPECT_EQ(session->GetTheme() == Theme::SantaVill, c.winter) << "month " << c.month;
    EXPECT_EQ(scene->Find("Board/SnowEnvironment")->IsActiveSelf(), c.winter);
    engine.reset();
  }
}

TEST_F(SessionTest, InFebruaryTheSceneIsWinteryButBuildingsAreNot) {
  Open({.now = {2026, 2, 10, 12, 0, 0}});
  // Buildings follow a rule of their own: the scene's winter theme does not carry over to them in
  // this month.
  EXPECT_EQ(board->GetBuildingPool().front()->GetTheme(), Theme::Normal);
}

TEST_F(SessionTest, AGameStartShowsTheAgeOnTheBoardAndTheHud) {
  Open({.age = 3});
  // The record is changed before the game is regenerated, because the start of a game is what
  // passes these values to the HUD.
  data->_playerStat._bestScore = 77;
  data->_playerStat._unlockBuildingIndex[3] = 5;
  data->_playerStat._unlockBuildingRewardIndex[3][4] = 1;  // one of levels 4 ... 6 claimed
  session->RegenerateGame();
  EXPECT_EQ(hud.bestScore, 77);
  EXPECT_EQ(hud.score, 0);
  EXPECT_EQ(hud.items[0], 0);  // one state: nothing to undo
  EXPECT_EQ(hud.items[1], 1);
  EXPECT_EQ(hud.items[2], 0);
  // Index 5 makes the first value level 6. Of the levels 4, 5 and 6 one is claimed, which leaves
  // the 2 at the end.
  EXPECT_EQ(hud.infoButton, (std::vector<int>{6, 15, 2}));
  EXPECT_EQ(data->GetNewBuildingLevel(), 6);
  EXPECT_EQ(scene->Find("BackgroundCanvas/BackgroundImage")->GetComponent<SpriteChangeController>()->GetSpriteIndex(), 3);
  EXPECT_EQ(board->GetTile(0, 0)->GetTileSprite()->GetSpriteIndex(), 1);
  EXPECT_EQ(services.music.back(), 3);
  EXPECT_EQ(services.events.back(), "StartAge : 3");
}

TEST_F(SessionTest, WithNoMoveLeftTheNextTryEndsTheGameAndStartsANewOne) {
  Open({.age = 1});
  Place(Checkerboard(4));
  board->SaveCurrentBuildingState();
  data->_playerStat._bestScore = 0;
  // Set to true beforehand, so the check below shows that the new game resets it.
  data->_playerStat._isAdViewSort = true;
  board->Respawn(0);  // earns 0 points: place nothing, the board is full
  session->ProcessSwipe(Dir::Upper);
  EXPECT_EQ(session->GetFinishedGameCount(), 1);
  EXPECT_EQ(hud.noMoreMoves, 1);
  EXPECT_FALSE(data->_playerStat._isAdViewSort);
  // The new game starts its own history with one state, two buildings and no score, so nothing of
  // the finished game can be undone.
  EXPECT_EQ(board->GetPrevStateCount(), 1);
  EXPECT_EQ(board->GetCurrentScore(), 0);
  EXPECT_EQ(BuildingCount(), 2);
  EXPECT_EQ(data->GetUndoData(), "");
  EXPECT_TRUE(engine->Preferences().HasKey("StageClearState"));
  EXPECT_TRUE(platform::LogContains("Game Over"));
  ExpectInvariants();
}

TEST_F(SessionTest, TheBestScoreRisesWhenTheSessionEndsTheGame) {
  Open({.age = 2});
  Place(OneBuilding(0, 0, 3));
  session->ProcessSwipe(Dir::Upper);
  engine->RunSeconds(0.3f, kFrame);
  // Read from the board instead of written as a number, so the test does not depend on how points
  // are awarded.
  const int score = board->GetCurrentScore();
  ASSERT_GT(score, 0);
  // Swaps the buildings for a stuck position but keeps the score already earned, so the next swipe
  // ends the game with it.
  Place(Checkerboard(4));
  session->ProcessSwipe(Dir::Left);
  EXPECT_EQ(data->_playerStat._bestScore, score);
  EXPECT_EQ(session->GetLastFinishedGame().score, score);
  // A second manager over the same preferences sees only what was written to them.
  GameDataManager stored(engine->Preferences());
  stored.LoadData();
  EXPECT_EQ(stored._playerStat._bestScore, score);  // saved, not only changed in memory
}

// The end depends on whether a merge is possible, not on free tiles: giving the corner the level
// of its neighbour is enough to keep the game going.
TEST_F(SessionTest, AFullBoardWithAMoveLeftDoesNotEndTheGame) {
  Open();
  std::vector<int> levels = Checkerboard(4);
  levels[0] = levels[1];  // one equal pair, in row 0
  Place(levels);
  session->ProcessSwipe(Dir::Left);  // along the columns nothing changes, but Upper would merge
  EXPECT_EQ(session->GetFinishedGameCount(), 0);
  EXPECT_EQ(hud.noMoreMoves, 0);
}

TEST_F(SessionTest, ANoMoreMovesScreenTakesOverTheEndOfTheGame) {
  Open();
  hud.hasNoMoreMovesScreen = true;
  Place(Checkerboard(4));
  session->ProcessSwipe(Dir::Upper);
  EXPECT_EQ(hud.noMoreMoves, 1);
  // With such a screen the session only reports that no move is left and does not finish the game
  // itself.
  EXPECT_EQ(session->GetFinishedGameCount(), 0);
}

TEST_F(SessionTest, TheSpawnLevelFollowsTheAge) {
  Open();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(PlaySceneManager::SpawnLevel(0), 2);
    EXPECT_EQ(PlaySceneManager::SpawnLevel(1), 1);
  }
  int twos = 0;
  for (int i = 0; i < 2000; ++i) {
    const int level = PlaySceneManager::SpawnLevel(4);
    ASSERT_TRUE(level == 1 || level == 2);
    twos += level == 2 ? 1 : 0;
  }
  // The bounds lie 60 either side of 200, so level 2 is expected about once in ten spawns. That is
  // more than four standard deviations, so chance alone will hardly ever fail the test.
  EXPECT_GT(twos, 140);
  EXPECT_LT(twos, 260);
}

TEST_F(SessionTest, EaseInOutQuadAcceleratesThenDecelerates) {
  const std::pair<float, float> cases[] = {{0, 0}, {0.25f, 1.25f}, {0.5f, 5}, {0.75f, 8.75f}, {1, 10}};
  // The first half follows 2t², so 0.25 gives 0.125 of the way, 1.25; the second half mirrors it,
  // so 0.75 gives 8.75.
  for (const auto& [t, value] : cases) EXPECT_NEAR(PlaySceneManager::easeInOutQuad(0, 10, t), value, 1e-5) << t;
  // Starting from a value other than 0 shows that the second argument is the end value and not the
  // distance to cover.
  EXPECT_NEAR(PlaySceneManager::easeInOutQuad(6.67f, 2, 1), 2, 1e-5);
}

TEST_F(SessionTest, ABuiltWonderZoomsTheCameraInAndBack) {
  Open();
  data->_playerStat._unlockBuildingIndex[0] = 8;
  Place(OneBuilding(0, 0, 8));
  // The second level-8 building stands in the same column, so the swipe merges the two and the
  // result ends up on tile (0, 3), where its position is read below.
  board->GetTile(0, 1)->SetBuilding(board->RentBuilding(8), true);
  session->ProcessSwipe(Dir::Upper);
  EXPECT_EQ(hud.balloonHidden, 1);
  EXPECT_FLOAT_EQ(services.bgmVolume, 0.3f);
  EXPECT_EQ(services.achievements.back(), "glyphora.achievement.wonder.stone");
  // By now the zoom in has finished, and the camera is centred one unit above the wonder.
  engine->RunSeconds(1.3f, kFrame);
  EXPECT_NEAR(engine->MainCamera().OrthographicSize(), 2.0f, 1e-4);
  const engine::Vec3 wonder = board->GetTile(0, 3)->GetBuilding()->Owner().WorldPosition();
  EXPECT_NEAR(engine->MainCamera().Position().x, wonder.x, 0.05);
  EXPECT_NEAR(engine->MainCamera().Position().y, wonder.y + 1, 0.05);
  // Four seconds after the swipe, size, position, music volume and balloon must all be back.
  engine->RunSeconds(2.7f, kFrame);
  EXPECT_NEAR(engine->MainCamera().OrthographicSize(), 6.67f, 1e-4);
  EXPECT_NEAR(engine->MainCamera().Position().x, 0, 1e-4);
  EXPECT_FLOAT_EQ(services.bgmVolume, 1.0f);
  EXPECT_EQ(hud.balloonShown, 1);
}

// A window narrowed while a wonder's zoom runs leaves the zoom alone; the camera comes back to the
// size for the new window.
TEST_F(SessionTest, AWindowResizedDuringTheWonderZoomEndsAtTheNewSize) {
  // Drawing is switched on because the test changes the output size through the renderer, which it
  // casts to the null backend.
  Open({.screenWidth = 450, .screenHeight = 800, .drawn = true});
  data->_playerStat._unlockBuildingIndex[0] = 8;
  Place(OneBuilding(0, 0, 8));
  board->GetTile(0, 1)->SetBuilding(board->RentBuilding(8), true);
  session->ProcessSwipe(Dir::Upper);
  engine->RunSeconds(1.3f, kFrame);
  static_cast<platform::NullRenderBackend*>(engine->Renderer())->SetOutputSize(360, 800);
  engine->RunFrames(1, kFrame);
  EXPECT_NEAR(engine->MainCamera().OrthographicSize(), 2.0f, 1e-4);
  engine->RunSeconds(2.7f, kFrame);
  // The same widening rule as for a screen that starts out narrow: an aspect of 0.45 gives about
  // 8.47. The camera must not return to the size it had when the zoom began.
  const float narrow = (PlaySceneManager::kReferenceAspect - 360.0f / 800.0f) * 16.0f + 6.67f;
  EXPECT_NEAR(engine->MainCamera().OrthographicSize(), narrow, 1e-4);
  EXPECT_NEAR(session->GetGameCameraSize(), narrow, 1e-4);
}

TEST_F(SessionTest, TheFirstSantaOfAnInstallationComesAfterFifteenMoves) {
  Open({.now = {2026, 12, 1, 12, 0, 0}});
  // The short wait is granted once, and the flag is already used up after the start. The next game
  // therefore gets the regular 50.
  EXPECT_EQ(session->GetSantaCoolTime(), 15);
  EXPECT_FALSE(data->GetIsFirstSanta());
  session->RegenerateGame();
  EXPECT_EQ(session->GetSantaCoolTime(), 50);
  session->StartSantaCoolTime();
  EXPECT_EQ(session->GetSantaCoolTime(), 50);
  // The limit of 60 makes a Santa that never comes a failed check instead of an endless loop.
  // Placing a fresh building each time ensures that every swipe moves something and counts.
  for (int move = 0; move < 60 && hud.santas == 0; ++move) {
    Place(OneBuilding(move % 4, 0, 1));
    session->ProcessSwipe(Dir::Upper);
    engine->RunSeconds(0.2f, kFrame);
  }
  EXPECT_EQ(hud.santas, 1);
  EXPECT_EQ(session->GetSantaCoolTime(), -1);
  EXPECT_GE(session->GetMoveCount(), 50);
}

TEST_F(SessionTest, AMatureAgeOffersAStartingGiftBelowTheWonder) {
  Open({.age = 5});
  // Index 20 means record level 21, which is the wonder here, so the gift stops one below it at
  // 20.
  data->_playerStat._unlockBuildingIndex[5] = 20;  // the wonder reached
  board->RegenerateBoard(5);
  session->RegenerateGame();
  // The offer comes with a delay after the game starts, so the test has to let time pass before it
  // reads the HUD.
  engine->RunSeconds(0.6f, kFrame);
  EXPECT_EQ(hud.giftLevel, 20);
  ASSERT_TRUE(hud.giftYes);
  hud.giftYes();
  const std::vector<int> levels = board->GetBoardLevels();
  EXPECT_EQ(std::count(levels.begin(), levels.end(), 20), 1);
  EXPECT_EQ(services.events.back(), "GiftPopupAd");
}

TEST_F(SessionTest, AnAcceptedStartingGiftIsContinuedAfterARestartAndNotOfferedAgain) {
  struct Case {
    const char* end;
    bool paused;  // the app is quit (and pauses first) or killed before the first move
  };
  for (const Case c : {Case{"quit", true}, Case{"killed", false}}) {
    Open({.age = 0});
    data->_playerStat._unlockBuildingIndex[0] = 7;  // record level 8
    board->RegenerateBoard(0);
    session->RegenerateGame();
    engine->RunSeconds(0.6f, kFrame);
    ASSERT_EQ(hud.giftLevel, 8);
    ASSERT_TRUE(hud.giftYes);
    hud.giftYes();
    const std::vector<int> withGift = board->GetBoardLevels();
    ASSERT_EQ(std::count(withGift.begin(), withGift.end(), 8), 1);

    // Only the first case gets the save that a pause brings. In the other the gift must already
    // have been stored when it was accepted.
    if (c.paused) engine->SetPaused(true);
    // Stands for the restart: the scene goes, while the engine and its preferences stay. The frame
    // after it comes before the new scene is built.
    engine->Destroy(*scene);
    engine->RunFrames(1, kFrame);
    // Cleared so that a second offer would show up; otherwise the values of the first one would
    // still be there.
    hud.giftLevel = 0;
    hud.giftYes = nullptr;
    scene = BuildPlayScene(*engine);
    ASSERT_NE(scene, nullptr);
    engine->RunFrames(1, kFrame);
    // The old pointer belonged to the destroyed scene and must be fetched anew before it is used.
    board = PlayBoardController::GetSharedInstance();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsContinueOfferPending()) << c.end;
    engine->RunSeconds(0.6f, kFrame);  // no dialog is set: the stored game is continued
    EXPECT_EQ(board->GetBoardLevels(), withGift) << c.end;
    EXPECT_EQ(hud.giftLevel, 0) << c.end << ": the gift was offered again";
    EXPECT_FALSE(hud.giftYes) << c.end;
    ExpectInvariants();
    engine.reset();
  }
}

TEST_F(SessionTest, ChangingAgeRebuildsTheBoardOnlyWhenItsSizeChanges) {
  Open({.age = 2});
  // The address of the tile's object tells a kept board from a rebuilt one: it must be unchanged
  // after moving from age 2 to 4, which both use 4 x 4 tiles.
  engine::SceneObject* tile = &board->GetTile(3, 3)->Owner();
  session->StartAge(4);
  EXPECT_EQ(&board->GetTile(3, 3)->Owner(), tile);
  EXPECT_EQ(board->GetMapSize(), 4);
  session->StartAge(5);
  EXPECT_EQ(board->GetMapSize(), 5);
  EXPECT_EQ(data->_playerStat._selectedAgeIndex, 5);
  EXPECT_EQ(hud.infoButton[1], 21);
  engine->RunFrames(1, kFrame);
  ExpectInvariants();
  // Going back from 5 x 5 to 4 x 4 checks that the board can shrink as well as grow.
  session->StartAge(0);
  EXPECT_EQ(board->GetMapSize(), 4);
  engine->RunFrames(1, kFrame);
  ExpectInvariants();
}

}  // namespace
}  // namespace glyphora::test
