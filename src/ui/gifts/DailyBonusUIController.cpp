/*
 * Decides once per calendar day whether a bonus is due, grants it and shows what was given. The
 * HUD calls OpenIfDue through HudPanelRouter; CheckIsDailyBonus stamps the day, then SetOnOff
 * shows the panel and GiveBonus adds the items and moves the cycle on. The items are therefore
 * granted on opening, and the confirm button only passes the new counts on and closes the panel.
 * The day and the place in the cycle live in the preferences, so both outlast the scene.
 */
#include "ui/gifts/DailyBonusUIController.h"

#include <cstdio>

#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/FindPart.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/KorveltaUtility.h"
#include "services/LocalizationManager.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/gifts/GiftSessionLink.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// The last field is the count stored for the next bonus; the final row leads back to 0 and so
// closes the cycle. The icon number goes with the item, so both must change together.
constexpr DailyBonusUIController::BonusDay kCycle[] = {
    {ItemType::Undo, 3, "Main_Undo", 0, 1},
    {ItemType::Clear, 2, "Main_Cleaner", 1, 2},
    {ItemType::LevelUp, 2, "Main_Wand", 2, 3},
    {ItemType::Clear, 4, "Main_Cleaner", 1, 4},
    {ItemType::LevelUp, 4, "Main_Wand", 2, 0},
};

template <class T>
T* FindPart(engine::SceneObject& root, const char* path) {
  return engine::FindPart<T>(root, path, "DailyBonusUIController");
}

}  // namespace

DailyBonusUIController* DailyBonusUIController::_sharedInstance = nullptr;

DailyBonusUIController::BonusDay DailyBonusUIController::DayOfCycle(int dailyBonusCount) {
  const int last = static_cast<int>(std::size(kCycle)) - 1;
  // Clamping keeps any stored number inside the table: -1 gives row 0 and 9 gives row 4.
  const int row = dailyBonusCount < 0 ? 0 : (dailyBonusCount > last ? last : dailyBonusCount);
  return kCycle[row];
}

// CheckIsDailyBonus stores this text and reads it back with StringToDateTime, so a change of
// format must suit both.
std::string DailyBonusUIController::FormatDateTime(const platform::DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

void DailyBonusUIController::OnCreated() {
  _sharedInstance = this;
  engine::SceneObject& root = Owner();
  _okButton = FindPart<engine::Button>(root, "BackgroundImage/ConfirmButton");
  _scriptText = FindPart<engine::Text>(root, "BackgroundImage/ScriptText");
  _itemIconImage = FindPart<engine::Image>(root, "BackgroundImage/IconImage");
  if (_okButton != nullptr) _okButton->AddListener(*this, [this] { OnConfirmButton(); });
  // The router keeps a handle instead of `this`, so a call after the panel is gone answers false.
  const engine::Handle<DailyBonusUIController> self = engine::MakeHandle(this);
  HudPanelRouter::Get().dailyBonusIfDue = [self] {
    DailyBonusUIController* panel = self.Get();
    return panel != nullptr && panel->OpenIfDue();
  };
}

void DailyBonusUIController::OnStarted() {
  // A panel opened before its own start must stay visible; hiding it here would take away a bonus
  // notice already given.
  if (!_shownBeforeStart) Hide();
}

void DailyBonusUIController::OnDestroyed() {
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().dailyBonusIfDue = nullptr;
}

bool DailyBonusUIController::OpenIfDue() {
  if (!CheckIsDailyBonus()) return false;
  SetOnOff(true);
  return true;
}

// A true answer uses up the day: a second call on the same day answers false, so the caller must
// give the bonus.
bool DailyBonusUIController::CheckIsDailyBonus() {
  engine::Engine& engine = engine::Engine::Get();
  platform::PreferenceStore& store = engine.Preferences();
  platform::DateTime today = engine.GetClock().Now();
  // Dropping the time of day makes this a comparison of calendar days: a bonus taken at 23:50 is
  // followed by a new one at 00:05.
  today.hour = today.minute = today.second = 0;
  const std::int64_t todaySeconds = platform::SecondsFromCivil(today);

  // Two days back is a start value that passes the test below, so a missing or unreadable stamp
  // makes the bonus due.
  std::int64_t lastSeconds = todaySeconds - 2 * kSecondsPerDay;
  const std::string stored = store.GetString(kTimeKey, "");
  if (!stored.empty()) {
    if (const auto last = KorveltaUtility::StringToDateTime(stored, engine.GetClock())) {
      lastSeconds = platform::SecondsFromCivil(*last);
    } else {
      platform::LogWarning("DailyBonusUIController: unreadable \"DailyBonusTime\" \"" + stored +
                           "\", the bonus is given and the day written anew");
    }
  }
  // A stamp later than today, as after the clock was set back, also answers false until the day
  // after it.
  if (todaySeconds < lastSeconds + kSecondsPerDay) return false;
  store.SetString(kTimeKey, FormatDateTime(today));
  return true;
}

void DailyBonusUIController::SetOnOff(bool isOn) {
  if (!isOn) {
    Hide();
    return;
  }
  GiftSessionLink::Get().SetOnOffEvolveMode(false);
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/popup", 1, false);
  _shownBeforeStart = !IsStarted();
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  GiveBonus();
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &DailyBonusUIController::BackButtonEvent));
}

// A stored count of 4 gives four LevelUp items and stores 0, so the next bonus is three Undo.
void DailyBonusUIController::GiveBonus() {
  platform::PreferenceStore& store = engine::Engine::Get().Preferences();
  const BonusDay day = DayOfCycle(store.GetInt(kCountKey, 0));
  GiftSessionLink::AddItems(day.item, day.count);
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) data->SaveData(true);
  store.SetInt(kCountKey, day.nextCount);

  if (_itemIconImage != nullptr) _itemIconImage->ShowBankPicture(day.icon);
  if (_scriptText != nullptr) {
    LocalizationManager& strings = LocalizationManager::GetSharedInstance();
    std::string text = strings.GetLocalizedString("Next_Text");
    // In the localized text, "*" stands for the item's name and "@" for the number given.
    text = KorveltaUtility::ReplaceAll(text, "*", strings.GetLocalizedString(day.nameId));
    text = KorveltaUtility::ReplaceAll(text, "@", std::to_string(day.count));
    _scriptText->SetText(text);
  }
}

void DailyBonusUIController::Hide() {
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

bool DailyBonusUIController::IsOpen() const { return Owner().IsActiveInHierarchy(); }

void DailyBonusUIController::BackButtonEvent() {
  // Registers the same callback again, so that the next back press lands here too and the panel
  // stays open.
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &DailyBonusUIController::BackButtonEvent));
}

void DailyBonusUIController::OnConfirmButton() {
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/UI_Button", 1, false);
  // GiveBonus ignores the totals AddItems returns, so the counts are handed to the link here, read
  // from the saved stats.
  if (const GameDataManager* data = GameDataManager::GetSharedInstance()) {
    const GiftSessionLink& link = GiftSessionLink::Get();
    link.SetItemCount(ItemType::Undo, data->_playerStat._rewindItemCount);
    link.SetItemCount(ItemType::LevelUp, data->_playerStat._levelUpItemCount);
    link.SetItemCount(ItemType::Clear, data->_playerStat._clearItemCount);
  }
  Hide();
  // A newly bound callback equals the one registered on opening, because equality goes by owner
  // and operation.
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &DailyBonusUIController::BackButtonEvent));
}

}  // namespace glyphora
