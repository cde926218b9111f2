// The daily bonus panel of the real play scene: the five-day cycle, the due check by calendar day
// on a fixed clock, the announcement, and closing with the confirm button only.
#include "GiftSceneFixture.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "services/LocalizationManager.h"
#include "ui/gifts/DailyReward.h"
#include "ui/hud/HudPanelRouter.h"

namespace glyphora::test {
namespace {

using Bonus = DailyBonusUIController;

// Tests that only need the outcome of a scene start call StartOfScene, which leaves the panel
// closed again. Those that look at the open panel call OpenIfDue on the bonus themselves and then
// Confirm.
class DailyBonusTest : public GiftSceneTest {
 protected:
  platform::PreferenceStore& Store() { return engine->Preferences(); }

  // The HUD's start-of-scene call through its panel router, then the confirm button when the
  // panel opened.
  bool StartOfScene() {
    const bool opened = HudPanelRouter::Get().OpenDailyBonusIfDue();
    engine->RunFrames(1, kFrame);
    // A panel left open here would still be open at the next simulated start, so two starts in one
    // test could not be told apart.
    if (opened) Confirm();
    return opened;
  }

  // ASSERT_NE returns from this helper only: with the button missing the failure is recorded, but
  // the calling test runs on with the panel still open.
  void Confirm() {
    engine::SceneObject* confirm = bonus->Owner().Find("BackgroundImage/ConfirmButton");
    ASSERT_NE(confirm, nullptr);
    Tap(*confirm);
  }

  std::string Announcement() const {
    return bonus->Owner().Find("BackgroundImage/ScriptText")->GetComponent<engine::Text>()->GetText();
  }
};

TEST_F(DailyBonusTest, ConsecutiveDaysFollowTheFiveDayCycleAndStartOver) {
  OpenGifts({.now = {2026, 6, 15, 9, 30, 0}});
  EXPECT_FALSE(bonus->IsOpen());
  struct Day {
    ItemType item;
    int count;
    int icon;
    int countAfter;
  };
  // countAfter is the stored position in the cycle after the gift. The fifth gift wraps it to 0,
  // so the sixth row repeats the first: three Undo items and a stored count of 1.
  const Day days[] = {
      {ItemType::Undo, 3, 0, 1},    {ItemType::Clear, 2, 1, 2},   {ItemType::LevelUp, 2, 2, 3},
      {ItemType::Clear, 4, 1, 4},   {ItemType::LevelUp, 4, 2, 0}, {ItemType::Undo, 3, 0, 1},
  };
  for (int d = 0; d < 6; ++d) {
    SCOPED_TRACE("day " + std::to_string(d + 1));
    SetNow({2026, 6, 15 + d, 9, 30, 0});
    // Read anew on each pass, because gifts add up: the Clear items of day 2 are still held when
    // day 4 adds four more.
    const int before = ItemCount(days[d].item);
    ASSERT_TRUE(bonus->OpenIfDue());
    EXPECT_TRUE(bonus->IsOpen());
    EXPECT_EQ(ItemCount(days[d].item), before + days[d].count);
    EXPECT_EQ(bonus->Owner().Find("BackgroundImage/IconImage")->GetComponent<engine::Image>()->BankIndex(), days[d].icon);
    EXPECT_EQ(Store().GetInt(Bonus::kCountKey, -1), days[d].countAfter);
    char stamp[32];
    // The stamp is the day at midnight although the clock stands at 9:30, so the hour of one start
    // cannot shift the next day's check.
    std::snprintf(stamp, sizeof stamp, "2026-06-%02d 00:00:00", 15 + d);
    EXPECT_EQ(Store().GetString(Bonus::kTimeKey, ""), stamp);
    Confirm();
    EXPECT_FALSE(bonus->IsOpen());
  }
}

TEST_F(DailyBonusTest, TheDueCheckGoesByCalendarDay) {
  struct Case {
    const char* name;
    const char* stored;  // "" = never given
    platform::DateTime now;
    bool due;
  };
  // The stored day blocks itself and the days before it. With 2026-06-20 stored, the 15th and the
  // 20th are refused and the 21st is due from 00:00:00. Elapsed hours play no part: 00:01 on the
  // day after is enough.
  const Case cases[] = {
      {"first start", "", {2026, 6, 15, 10, 0, 0}, true},
      {"same day later", "2026-06-15 00:00:00", {2026, 6, 15, 23, 59, 0}, false},
      {"one minute past midnight", "2026-06-15 00:00:00", {2026, 6, 16, 0, 1, 0}, true},
      {"a missed day", "2026-06-15 00:00:00", {2026, 6, 17, 8, 0, 0}, true},
      {"across the year", "2026-12-31 00:00:00", {2027, 1, 1, 0, 0, 0}, true},
      {"clock set back", "2026-06-20 00:00:00", {2026, 6, 15, 12, 0, 0}, false},
      {"clock set back, on the stored day", "2026-06-20 00:00:00", {2026, 6, 20, 12, 0, 0}, false},
      {"clock back at one day after", "2026-06-20 00:00:00", {2026, 6, 21, 0, 0, 0}, true},
  };
  // One session serves all the cases, so each must set both the stored day and the clock before it
  // asks.
  OpenGifts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.stored == '\0') {
      Store().DeleteKey(Bonus::kTimeKey);
    } else {
      Store().SetString(Bonus::kTimeKey, c.stored);
    }
    SetNow(c.now);
    // The check also writes: a positive answer stamps today at once, so asking again on the same
    // day would give false.
    EXPECT_EQ(bonus->CheckIsDailyBonus(), c.due);
    char today[32];
    std::snprintf(today, sizeof today, "%04d-%02d-%02d 00:00:00", c.now.year, c.now.month, c.now.day);
    // A refusal must leave the stored day as it was. If the set-back clock of the 15th replaced
    // the stored 20th, the 16th would already be due.
    EXPECT_EQ(Store().GetString(Bonus::kTimeKey, ""), c.due ? std::string(today) : std::string(c.stored));
  }
}

TEST_F(DailyBonusTest, TwoStartsOnOneDayGiveOneBonusAndAMissedDayContinuesTheCycle) {
  OpenGifts({.now = {2026, 6, 15, 8, 0, 0}});
  const int undo = ItemCount(ItemType::Undo);
  const int cleaner = ItemCount(ItemType::Clear);
  EXPECT_TRUE(StartOfScene());
  SetNow({2026, 6, 15, 21, 0, 0});
  EXPECT_FALSE(StartOfScene());
  EXPECT_FALSE(bonus->IsOpen());
  EXPECT_EQ(ItemCount(ItemType::Undo), undo + 3);
  EXPECT_EQ(Store().GetInt(Bonus::kCountKey, -1), 1);
  // Two days later: the cycle goes on where it stopped.
  SetNow({2026, 6, 17, 8, 0, 0});
  // The 16th was skipped, yet the stored count of 1 still selects the second gift, two Clear
  // items, rather than starting over with Undo.
  EXPECT_TRUE(StartOfScene());
  EXPECT_EQ(ItemCount(ItemType::Clear), cleaner + 2);
  EXPECT_EQ(Store().GetInt(Bonus::kCountKey, -1), 2);
}

TEST_F(DailyBonusTest, ACountBeyondTheCycleGivesTheLastDayAndRestarts) {
  OpenGifts();
  // 9 lies outside the five-day cycle. It is treated as the last day, four LevelUp items, and the
  // count then wraps to 0 as after a normal fifth day.
  Store().SetInt(Bonus::kCountKey, 9);
  const int wands = ItemCount(ItemType::LevelUp);
  ASSERT_TRUE(bonus->OpenIfDue());
  EXPECT_EQ(ItemCount(ItemType::LevelUp), wands + 4);
  EXPECT_EQ(Store().GetInt(Bonus::kCountKey, -1), 0);
}

TEST_F(DailyBonusTest, TheGiftIsSavedAtOnceAndAnnouncedWithTheItemNameAndCount) {
  OpenGifts();
  const int undo = ItemCount(ItemType::Undo);
  ASSERT_TRUE(bonus->OpenIfDue());
  LocalizationManager& strings = LocalizationManager::GetSharedInstance();
  std::string expected = strings.GetLocalizedString("Next_Text");
  // Checked before the replacement, since std::string::replace throws when it is given npos as its
  // position.
  ASSERT_NE(expected.find('*'), std::string::npos);
  expected.replace(expected.find('*'), 1, strings.GetLocalizedString("Main_Undo"));
  expected.replace(expected.find('@'), 1, "3");
  EXPECT_EQ(Announcement(), expected);
  EXPECT_EQ(Announcement().find_first_of("*@"), std::string::npos);
  // The stored record already holds the items.
  GameDataManager reread(engine->Preferences());
  // A second manager over the same preferences sees only what was written to them. The panel has
  // not been confirmed yet, so the gift cannot depend on the player closing it.
  reread.LoadData();
  EXPECT_EQ(reread._playerStat._rewindItemCount, undo + 3);
}

TEST_F(DailyBonusTest, TheBackKeyLeavesThePanelOpenUntilConfirmed) {
  OpenGifts();
  // Evolve mode is switched on first to show that opening the panel ends it.
  session->SetOnOffEvolveMode(true);
  ASSERT_TRUE(bonus->OpenIfDue());
  EXPECT_FALSE(session->GetIsEvolveMode());
  AndroidBackButtonManager& back = AndroidBackButtonManager::GetSharedInstance();
  for (int press = 0; press < 3; ++press) {
    back.DispatchBackButton();
    engine->RunFrames(1, kFrame);
    EXPECT_TRUE(bonus->IsOpen()) << "press " << press;
  }
  // A callback bound to the same object and method compares equal to the one the panel registered,
  // which lets the lambda below count the panel's entries in the back-button list.
  const VoidCallback handler = VoidCallback::Bind(*bonus, &DailyBonusUIController::BackButtonEvent);
  const auto handlers = [&] {
    int n = 0;
    for (const VoidCallback& h : back.BackButtonEvents()) n += h == handler ? 1 : 0;
    return n;
  };
  EXPECT_GE(handlers(), 1);
  // Overwritten with -1 so that counts left from before cannot satisfy the checks at the end;
  // confirming has to write all three.
  hud.itemCounts[0] = hud.itemCounts[1] = hud.itemCounts[2] = -1;
  Confirm();
  EXPECT_FALSE(bonus->IsOpen());
  EXPECT_EQ(bonus->Owner().LocalPosition().y, Bonus::kHiddenPosition.y);
  // An entry left behind would keep sending back presses to a closed panel.
  EXPECT_EQ(handlers(), 0);
  // The HUD's counters follow the record once the panel is closed.
  EXPECT_EQ(hud.itemCounts[static_cast<int>(ItemType::Undo)], ItemCount(ItemType::Undo));
  EXPECT_EQ(hud.itemCounts[static_cast<int>(ItemType::Clear)], ItemCount(ItemType::Clear));
  EXPECT_EQ(hud.itemCounts[static_cast<int>(ItemType::LevelUp)], ItemCount(ItemType::LevelUp));
}

TEST_F(DailyBonusTest, AnUnreadableStoredDayIsLoggedAndTheBonusGiven) {
  OpenGifts({.now = {2026, 6, 15, 12, 0, 0}});
  Store().SetString(Bonus::kTimeKey, "not a date");
  EXPECT_TRUE(bonus->CheckIsDailyBonus());
  // The unreadable text is replaced by today's stamp, so it causes one extra bonus at most and the
  // next check has a proper date to compare.
  EXPECT_EQ(Store().GetString(Bonus::kTimeKey, ""), "2026-06-15 00:00:00");
  bool logged = false;
  for (const auto& line : platform::LogLines()) logged = logged || line.find("DailyBonusTime") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace glyphora::test

namespace glyphora::test {
namespace {

// The stand-alone countdown widget on an object of its own, over the same fixed clock.
class DailyRewardTest : public GiftSceneTest {
 protected:
  // Needs an open session. A claim that the widget should find must be stored before this call,
  // because the frame at the end already evaluates it.
  void Build(int secondsToWait) {
    engine::SceneObject& root = engine->CreateObject("RewardCanvas", nullptr);
    root.AddComponent<engine::Canvas>();
    engine::SceneObject& widget = engine->CreateObject("Reward", &root);
    button = &engine->CreateObject("RewardButton", &widget).AddComponent<engine::Button>();
    text = &engine->CreateObject("DisplayText", &widget).AddComponent<engine::Text>();
    reward = &widget.AddComponent<DailyReward>();
    // Set before the first frame, so the first countdown the widget works out uses this wait.
    reward->secondsToWait = secondsToWait;
    engine->RunFrames(1, kFrame);
  }

  // Set by each Build call and owned by the scene, so they must not be used once the engine is
  // reset.
  DailyReward* reward = nullptr;
  engine::Button* button = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(DailyRewardTest, AClaimStartsTheCountdownAndIsStoredInTicks) {
  OpenGifts({.now = {2026, 6, 15, 12, 0, 0}});
  // 7387 seconds: a claim at 12:00:00 runs out at 14:03:07. At 14:03:00 seven seconds remain, and
  // at 14:03:08 the reward can be claimed again.
  Build(2 * 3600 + 3 * 60 + 7);
  EXPECT_TRUE(reward->canGetReward);
  EXPECT_EQ(text->GetText(), "Claim Reward!");
  EXPECT_TRUE(button->IsInteractable());
  ASSERT_TRUE(button->Press());
  // Ticks are 100 nanoseconds counted from the start of year 1; this value is noon on 2026-06-15,
  // the fixed clock's time.
  EXPECT_EQ(engine->Preferences().GetString(DailyReward::kLastRewardedKey, ""), "639171216000000000");
  engine->RunFrames(1, kFrame);
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(text->GetText(), "02h 03m 07s");
  SetNow({2026, 6, 15, 14, 3, 0});
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(text->GetText(), "00h 00m 07s");
  // A press while waiting changes nothing.
  reward->GetReward();
  // GetReward was called directly, past the disabled button, so the widget itself must refuse. A
  // new stamp here would restart the whole wait.
  EXPECT_EQ(engine->Preferences().GetString(DailyReward::kLastRewardedKey, ""), "639171216000000000");
  SetNow({2026, 6, 15, 14, 3, 8});
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(text->GetText(), "Claim Reward!");
}

TEST_F(DailyRewardTest, StoredClaimsAreReadBackSoundly) {
  struct Case {
    const char* name;
    const char* stored;
    bool claimable;
  };
  // One hour is 36000000000 ticks, so the two numeric claims lie an hour before and an hour after
  // the noon clock, against a wait of two hours. "12ab" begins with digits, but the text has to be
  // a number as a whole to count as a claim.
  const Case cases[] = {
      {"unreadable text counts as never claimed", "12ab", true},
      {"a claim an hour ago still waits", "639171180000000000", false},
      // The clock was set back behind the claim: the wait is not skipped.
      {"a claim in the future waits", "639171252000000000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenGifts({.now = {2026, 6, 15, 12, 0, 0}});
    // The preferences belong to the engine that OpenGifts has just created, so the claim can only
    // be stored after that call, and must be there before Build runs its frame.
    engine->Preferences().SetString(DailyReward::kLastRewardedKey, c.stored);
    Build(7200);
    EXPECT_EQ(reward->canGetReward, c.claimable);
    engine.reset();
  }
}

}  // namespace
}  // namespace glyphora::test
