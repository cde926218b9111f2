// The hot-air balloon of the real play scene: its timer on scaled time, its flight, the tap that
// gives an item, the result screen and the wonder zoom.
#include <algorithm>

#include "GiftSceneFixture.h"
#include "engine/components/Image.h"

namespace glyphora::test {
namespace {

// Each test moves engine time to a chosen point of the balloon's schedule, then compares the scene
// object (active, position) with what the recording services and notices collected on the way.
class BalloonTest : public GiftSceneTest {
 protected:
  engine::SceneObject& Balloon() const { return *balloon->Balloon(); }
  float X() const { return Balloon().LayoutPosition().x; }
  // Compares whole strings, so "AdBalloon" (a flight ended early) does not also count "AdBalloon
  // ShowAd" (a tap).
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(services.events.begin(), services.events.end(), event));
  }
};

TEST_F(BalloonTest, TheFirstBalloonComesAfterNinetySecondsAndThenEveryThreeMinutes) {
  OpenGifts();
  const std::size_t tunes = services.music.size();
  engine->RunSeconds(89.5f, kFrame);
  EXPECT_FALSE(Balloon().IsActiveInHierarchy());
  EXPECT_EQ(services.music.size(), tunes);
  engine->RunSeconds(0.6f, kFrame);
  ASSERT_TRUE(Balloon().IsActiveInHierarchy());
  EXPECT_TRUE(balloon->GetIsBalloonStart());
  // The flight covers 1200 units in 24 s, or 50 a second, so 0.1 s after the start it is only
  // about 5 units from the waiting position.
  EXPECT_NEAR(X(), BalloonController::kWaitingPosition.x, 30);
  EXPECT_EQ(Balloon().LayoutPosition().y, 200);
  ASSERT_FALSE(services.music.empty());
  EXPECT_EQ(services.music.back(), BalloonController::kBalloonMusic);
  // 16.5 s later the age's music is back although the balloon still flies.
  engine->RunSeconds(17, kFrame);
  EXPECT_EQ(services.music.back(), data->_playerStat._selectedAgeIndex);
  EXPECT_TRUE(Balloon().IsActiveInHierarchy());
  // 24 s of flight from x = 100 to x = -1100, then it waits again, untouched: no event.
  engine->RunSeconds(7.5f, kFrame);
  EXPECT_FALSE(Balloon().IsActiveInHierarchy());
  EXPECT_FALSE(balloon->GetIsBalloonStart());
  EXPECT_EQ(Balloon().LayoutPosition().x, BalloonController::kWaitingPosition.x);
  EXPECT_EQ(Count("AdBalloon"), 0);
  // The next one 180 s after the first.
  engine->RunSeconds(179.5f - 24.5f - 1, kFrame);
  EXPECT_FALSE(Balloon().IsActiveInHierarchy());
  engine->RunSeconds(2, kFrame);
  EXPECT_TRUE(Balloon().IsActiveInHierarchy());
}

TEST_F(BalloonTest, TheTimerRunsOnScaledTime) {
  OpenGifts();
  engine->GetTime().SetTimeScale(0.5f);
  // At half speed 150 s count as 75 on the timer, and 31 more make 90.5, just past the first
  // start.
  engine->RunSeconds(150, kFrame);
  EXPECT_FALSE(Balloon().IsActiveInHierarchy());
  engine->RunSeconds(31, kFrame);
  EXPECT_TRUE(Balloon().IsActiveInHierarchy());
}

TEST_F(BalloonTest, ATapGivesOneRandomItemSavesAndEndsTheFlight) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    OpenGifts();
    // Seeding before the tap makes each pass repeatable, while the twelve seeds give the random
    // gift a chance to vary.
    engine->Random().Seed(seed);
    engine->RunSeconds(95, kFrame);
    ASSERT_TRUE(Balloon().IsActiveInHierarchy());
    // Listed in the order of ItemType's values, because the loop below casts its index back to an
    // ItemType and only the gift's own entry may grow.
    const int before[3] = {ItemCount(ItemType::Undo), ItemCount(ItemType::LevelUp), ItemCount(ItemType::Clear)};
    Tap(Balloon());
    ASSERT_EQ(notices.size(), 1u);
    const Notice gift = notices[0];
    const int index = static_cast<int>(gift.type);
    if (gift.type == ItemType::Undo) {
      EXPECT_TRUE(gift.count == 1 || gift.count == 2 || gift.count == 4) << gift.count;
    } else {
      EXPECT_TRUE(gift.count == 1 || gift.count == 2) << gift.count;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ItemCount(static_cast<ItemType>(i)), before[i] + (i == index ? gift.count : 0));
    EXPECT_EQ(hud.itemCounts[index], ItemCount(gift.type));
    EXPECT_EQ(Count("AdBalloon ShowAd"), 1);
    EXPECT_EQ(services.achievements.back(), BalloonController::kAchievementId);
    // A second manager loads from the preferences, so this checks what was saved rather than the
    // counts held in memory.
    GameDataManager reread(engine->Preferences());
    reread.LoadData();
    EXPECT_EQ(index == 0 ? reread._playerStat._rewindItemCount
              : index == 1 ? reread._playerStat._levelUpItemCount
                           : reread._playerStat._clearItemCount,
              ItemCount(gift.type));
    // The flight ends on the next frame, with the event of a cut-short flight.
    engine->RunFrames(2, kFrame);
    EXPECT_FALSE(Balloon().IsActiveInHierarchy());
    EXPECT_EQ(Count("AdBalloon"), 1);
    EXPECT_EQ(services.music.back(), data->_playerStat._selectedAgeIndex);
    // The recorders outlive a pass, so without this reset the second seed would find two notices
    // and two "AdBalloon" events.
    hud = RecordingHud{};
    services = RecordingServices{};
    notices.clear();
    engine.reset();
  }
}

TEST_F(BalloonTest, NoBalloonStartsWhileTheResultScreenIsUp) {
  OpenGifts();
  bool resultUp = true;
  // The lambda reads the local by reference, so assigning `resultUp` later opens or closes the
  // result screen for the balloon.
  GiftSessionLink::Get().isResultUI = [&resultUp] { return resultUp; };
  const std::size_t tunes = services.music.size();
  engine->RunSeconds(95, kFrame);
  EXPECT_FALSE(Balloon().IsActiveInHierarchy());
  EXPECT_EQ(services.music.size(), tunes);
  resultUp = false;
  // The start missed at 90 s is not made up when the screen closes: nothing flies at 265 s, and
  // the balloon is seen at 275 s, after the regular 270 s start.
  engine->RunSeconds(170, kFrame);
  EXPECT_FALSE(Balloon().IsActiveInHierarchy());
  engine->RunSeconds(10, kFrame);
  EXPECT_TRUE(Balloon().IsActiveInHierarchy());
  // A result screen that opens during a flight ends it.
  resultUp = true;
  engine->RunFrames(2, kFrame);
  EXPECT_FALSE(Balloon().IsActiveInHierarchy());
  EXPECT_EQ(Count("AdBalloon"), 1);
}

TEST_F(BalloonTest, DuringTheWonderZoomTheBalloonFliesOnUnseenAndCannotBeTapped) {
  OpenGifts();
  engine->RunSeconds(95, kFrame);
  // Level 8 is already unlocked, so the 9 made by merging the two 8s in row 0 is a new building,
  // which sets off the zoom.
  data->_playerStat._unlockBuildingIndex[0] = 8;
  Place(OneBuilding(0, 0, 8));
  board->GetTile(0, 1)->SetBuilding(board->RentBuilding(8), true);
  session->ProcessSwipe(Direction::Upper);
  engine->RunFrames(1, kFrame);
  const auto anyImageOn = [&] {
    bool on = false;
    for (engine::SceneObject* o : {&Balloon()}) on = on || o->GetComponent<engine::Image>()->IsEnabled();
    return on;
  };
  EXPECT_FALSE(anyImageOn());
  // The flight goes towards lower x, so a smaller x after the tap shows that the hidden balloon
  // kept moving.
  const float x = X();
  Tap(Balloon());
  EXPECT_TRUE(notices.empty());
  EXPECT_LT(X(), x);
  // This ends near 99 s, well before the flight is over at 114 s, so the balloon that shows again
  // is the same one.
  engine->RunSeconds(4, kFrame);
  EXPECT_TRUE(anyImageOn());
  EXPECT_TRUE(Balloon().IsActiveInHierarchy());
  Tap(Balloon());
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(BalloonTest, CancelEndsAFlightAndDoesNothingWithoutOne) {
  OpenGifts();
  // A cancel with no flight must leave the timer running too, since the balloon due at 90 s is the
  // one the second cancel ends.
  GiftSessionLink::Get().BalloonCancel();
  engine->RunFrames(2, kFrame);
  EXPECT_EQ(Count("AdBalloon"), 0);
  engine->RunSeconds(95, kFrame);
  GiftSessionLink::Get().BalloonCancel();
  engine->RunFrames(2, kFrame);
  EXPECT_FALSE(Balloon().IsActiveInHierarchy());
  EXPECT_EQ(Count("AdBalloon"), 1);
}

}  // namespace
}  // namespace glyphora::test
