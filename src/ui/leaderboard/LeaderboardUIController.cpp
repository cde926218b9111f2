/*
 * Runs the leaderboard screen, which joins the player's own bests from local storage with the top
 * list of one age from the games service. OnCreated hooks the screen into HudPanelRouter; a call
 * there reaches SetOnUI, which fills the local rows at once and then requests the top list through
 * LoadTop. ShowTop draws both the waiting state and the answer. The _loads counter ties an answer
 * to its request, so closing the screen or starting another load makes earlier answers void. The
 * per-age bests are read and written by static methods, so a finished game can record one without
 * this screen.
 */
#include "ui/leaderboard/LeaderboardUIController.h"

#include <algorithm>

#include "data/CloudSaveExchange.h"
#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/KorveltaUtility.h"
#include "services/LocalizationManager.h"
#include "services/TextLocalizationController.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/hud/HudPart.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/hud/PlaySessionLink.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

void PlaySound(const std::string& path) { AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false); }

// Null when there is no cloud save exchange; LoadTop then shows the offline text, just as when the
// player is not signed in.
platform::GamesService* Games() {
  CloudSaveExchange* exchange = CloudSaveExchange::GetSharedInstance();
  return exchange != nullptr ? &exchange->Games() : nullptr;
}

// The value is clamped before it is narrowed to int, so 3000000000 shows as 2147483647 instead of
// wrapping, and a negative value shows as 0.
std::string Number(std::int64_t value) {
  return KorveltaUtility::GetDecimalMarkNumber(static_cast<int>(std::clamp<std::int64_t>(value, 0, INT32_MAX)));
}

}  // namespace

LeaderboardUIController* LeaderboardUIController::_sharedInstance = nullptr;

// Copies only the base part. _panel and _closeButton point into the other screen's objects, so a
// copy has to look up its own in OnCreated.
LeaderboardUIController::LeaderboardUIController(const LeaderboardUIController& other) : ComponentOf(other) {}

LeaderboardUIController::~LeaderboardUIController() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

int LeaderboardUIController::AgeBest(const platform::PreferenceStore& store, int age) {
  return std::max(0, store.GetInt(AgeBestKey(age), 0));
}

// Writes only a strictly higher score, so an age's best never drops. AgeBest is at least 0, so a
// game that ends with 0 stores nothing and the row keeps its dash.
void LeaderboardUIController::RecordAgeBest(platform::PreferenceStore& store, int age, int score) {
  if (score > AgeBest(store, age)) store.SetInt(AgeBestKey(age), score);
}

void LeaderboardUIController::OnCreated() {
  _sharedInstance = this;
  _panel = FindHudObject(Owner(), "BackgroundImage");
  _closeButton = FindHudPart<engine::Button>(Owner(), "BackgroundImage/CloseButton");
  if (_closeButton != nullptr) {
    _closeButton->AddListener(*this, [this] {
      PlaySound("Sounds/SFX/button");
      CloseUI();
    });
  }
  // The router's function can be called after the screen is gone, so it holds a handle instead of
  // a bare pointer. The result tells the caller whether a screen was there to open.
  HudPanelRouter::Get().leaderboard = [self = engine::MakeHandle(this)] {
    LeaderboardUIController* screen = self.Get();
    if (screen != nullptr) screen->SetOnUI();
    return screen != nullptr;
  };
}

// A screen opened before its start must stay visible, so it is hidden only if SetOnUI has not run
// yet.
void LeaderboardUIController::OnStarted() {
  if (!_isOpen) Hide();
}

// If a newer screen has taken over _sharedInstance, the router entry is that screen's too, and
// clearing it here would leave the newer one impossible to open.
void LeaderboardUIController::OnDestroyed() {
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().leaderboard = nullptr;
}

void LeaderboardUIController::Hide() {
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void LeaderboardUIController::SetOnUI() {
  if (PlaySessionLink* session = PlaySceneUIController::CurrentSession()) session->SetOnOffEvolveMode(false);
  PlaySound("Sounds/SFX/popup");
  _isOpen = true;
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  ShowOwnBests();
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  LoadTop(data != nullptr ? std::clamp(data->_playerStat._selectedAgeIndex, 0, Constants_Glyphora::_ageCount - 1) : 0);
  const VoidCallback back = VoidCallback::Bind(*this, &LeaderboardUIController::BackButtonEvent);
  AndroidBackButtonManager& backKey = AndroidBackButtonManager::GetSharedInstance();
  // Opening the screen twice without closing it would otherwise register the back key handler a
  // second time, so any earlier registration is taken off first.
  backKey.RemoveBackButtonEvent(back);
  backKey.SetBackButtonEvent(back);
}

void LeaderboardUIController::CloseUI() {
  _isOpen = false;
  ++_loads;  // an answer still coming finds the screen closed
  Hide();
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &LeaderboardUIController::BackButtonEvent));
}

void LeaderboardUIController::BackButtonEvent() { CloseUI(); }

void LeaderboardUIController::SetLabel(const std::string& path, const std::string& text) {
  if (_panel == nullptr) return;
  if (auto* label = FindHudPart<engine::Text>(*_panel, path)) label->SetText(text);
}

void LeaderboardUIController::SetLabelId(const std::string& path, const std::string& textId) {
  if (_panel == nullptr) return;
  if (auto* label = FindHudPart<TextLocalizationController>(*_panel, path)) label->SetLocalizationString(textId);
}

void LeaderboardUIController::ShowOwnBests() {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr) return;
  const PlayerStatistics& record = data->_playerStat;
  const platform::PreferenceStore& store = engine::Engine::Get().Preferences();
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  // The heading starts with the translated word for "you", as no player name is known yet. ShowTop
  // replaces it once an answer brings the player's own entry.
  SetLabel("PlayerName", texts.GetLocalizedString("Leaderboard_You") + "   " + texts.GetLocalizedString("Main_Best") + " " +
                             Number(record._bestScore));
  for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
    const std::string row = "Age" + std::to_string(age) + "/";
    const std::size_t slot = static_cast<std::size_t>(age);
    // The stored value counts from 0 and the screen from 1, so a stored 4 shows as level 5. An age
    // beyond the end of the stored list shows level 1.
    const int level = slot < record._unlockBuildingIndex.size() ? record._unlockBuildingIndex[slot] + 1 : 1;
    SetLabel(row + "Level", std::to_string(level) + " / " + std::to_string(Constants_Glyphora::WonderLevel(age)));
    const int best = AgeBest(store, age);
    SetLabel(row + "Score", best > 0 ? Number(best) : std::string("-"));
  }
}

void LeaderboardUIController::SetLabelIdWithAge(const std::string& path, const std::string& textId, int age) {
  if (_panel == nullptr) return;
  const std::string ageName = LocalizationManager::GetSharedInstance().GetLocalizedString(Constants_Glyphora::AgeNameTextId(age));
  if (auto* label = FindHudPart<TextLocalizationController>(*_panel, path)) label->SetLocalizationStringWithReplace(textId, "*", ageName);
}

// Each call takes a new number from _loads and the answer is used only if that number is still
// current. If load 3 is still waiting when load 4 starts, the answer to 3 is dropped and cannot
// fill the list under the wrong age's heading.
void LeaderboardUIController::LoadTop(int age) {
  const int load = ++_loads;
  _topAge = age;
  // The top list is the age being played; its heading says which one.
  SetLabelIdWithAge("TopHeading", "Leaderboard_TopAge", age);
  // Without a page this hides the old rows and turns the status line on, so scores from an earlier
  // load do not stand under the new heading while the answer is awaited.
  ShowTop(std::nullopt);
  SetLabelId("StatusText", "Main_Loading");
  platform::GamesService* games = Games();
  if (games == nullptr || !games->IsSignedIn()) {
    SetLabelId("StatusText", "Leaderboard_Offline");
    return;
  }
  const engine::Handle<LeaderboardUIController> self = engine::MakeHandle(this);
  games->LoadLeaderboard(age, [self, load](std::optional<platform::LeaderboardPage> page) {
    LeaderboardUIController* screen = self.Get();
    if (screen == nullptr || load != screen->_loads) return;
    screen->ShowTop(page);
    if (!page) screen->SetLabelId("StatusText", "Leaderboard_Offline");
  });
}

void LeaderboardUIController::SetRow(engine::SceneObject* row, const platform::LeaderboardEntry& entry, const std::string& name) {
  if (row == nullptr) return;
  row->SetActive(true);
  if (auto* rank = FindHudPart<engine::Text>(*row, "Rank")) rank->SetText(std::to_string(entry.rank));
  if (auto* label = FindHudPart<engine::Text>(*row, "Name")) label->SetText(name);
  if (auto* score = FindHudPart<engine::Text>(*row, "Score")) score->SetText(Number(entry.score));
}

// Called with no page while loading or after a failure, and with a page once the list has arrived.
// The player appears once: with an own rank of 2 the top row gets the "you" mark and the Own row
// stays hidden, while a rank below the listed rows brings up the Own row.
void LeaderboardUIController::ShowTop(const std::optional<platform::LeaderboardPage>& page) {
  if (_panel == nullptr) return;
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  // The player's row is recognised by name. Without an own entry the name is empty, and the check
  // below then marks no row.
  const std::string ownName = page && page->own ? page->own->name : std::string();
  bool ownShown = false;
  for (int i = 0; i < kTopRows; ++i) {
    engine::SceneObject* row = _panel->Find("Top" + std::to_string(i));
    // An entry whose row is missing from the layout does not count as shown, so the player's own
    // score still gets the Own row.
    if (row == nullptr) continue;
    const std::size_t index = static_cast<std::size_t>(i);
    if (!page || index >= page->top.size()) {
      row->SetActive(false);
      continue;
    }
    const platform::LeaderboardEntry& entry = page->top[index];
    const bool isOwn = !ownName.empty() && entry.name == ownName;
    ownShown = ownShown || isOwn;
    SetRow(row, entry, isOwn ? entry.name + " (" + texts.GetLocalizedString("Leaderboard_You") + ")" : entry.name);
  }
  engine::SceneObject* own = _panel->Find("Own");
  if (own != nullptr) own->SetActive(false);
  if (page && page->own && !ownShown) SetRow(own, *page->own, page->own->name + " (" + texts.GetLocalizedString("Leaderboard_You") + ")");
  // An answer without a single score says so, rather than leaving the list blank.
  const bool isEmpty = page && page->top.empty() && !page->own;
  if (engine::SceneObject* status = _panel->Find("StatusText")) status->SetActive(!page || isEmpty);
  // The page is not asked for its age; the text uses the one LoadTop stored in _topAge.
  if (isEmpty) SetLabelIdWithAge("StatusText", "Leaderboard_Empty", _topAge);
  // The player's own name as the other players see it.
  if (page && page->own) {
    const GameDataManager* data = GameDataManager::GetSharedInstance();
    SetLabel("PlayerName", page->own->name + "   " + texts.GetLocalizedString("Main_Best") + " " +
                               Number(data != nullptr ? data->_playerStat._bestScore : 0));
  }
}

}  // namespace glyphora
