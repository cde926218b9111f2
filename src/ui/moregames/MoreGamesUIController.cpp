/*
 * Runs the panel of other games from the tab press to the reward. Opening it moves the HUD aside
 * and asks for the settings file; the answer passes through MoreGamesList::Parse to ShowEntries,
 * which rebuilds one button for each entry. A button knows its entry by index, so the entries and
 * their objects are replaced together. Answers can arrive after the panel or an icon is gone, so
 * the callbacks hold handles and test them first. _closings numbers the openings and closings,
 * which lets a delayed closing notice that it is out of date.
 */
#include "ui/moregames/MoreGamesUIController.h"

#include <fstream>
#include <system_error>

#include "data/CloudSaveExchange.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Picture.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "platform/PngSize.h"
#include "platform/UrlOpener.h"
#include "services/AudioManager.h"
#include "services/TextLocalizationController.h"
#include "ui/ages/AgeSelectPopupUIController.h"
#include "ui/ages/AgeSelectSlide.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/gifts/GetItemUIController.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/hud/HudPart.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/ages/SpecialAgePopupUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

constexpr const char* kSettingsFile = "/Glyphora.setting.txt";
constexpr int kCacheBusterLimit = 1000000;

void PlaySound(const std::string& path) { AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false); }

// The client is borrowed from CloudSaveExchange. It is null when there is no exchange, so each
// caller tests it.
platform::HttpClient* SharedHttp() {
  CloudSaveExchange* exchange = CloudSaveExchange::GetSharedInstance();
  return exchange != nullptr ? &exchange->Http() : nullptr;
}

// Puts `picture` on an entry's icon when it can be drawn. A picture that is missing or cannot be
// decoded leaves the icon as the template made it, with the general games icon, instead of
// drawing a blank square in its colour.
bool ShowIcon(engine::Image& image, const engine::Picture* picture, const std::string& name) {
  // A texture of 0 counts as undecodable. The test comes before SetPicture, so on failure the
  // image is untouched and LoadIcon can drop the picture it made.
  if (picture == nullptr || engine::Engine::Get().GetResources().TextureOf(*picture) == 0) {
    platform::LogWarning("MoreGamesUIController: icon \"" + name + "\" is missing or cannot be decoded; the general icon is shown");
    return false;
  }
  image.SetPicture(picture);
  return true;
}

// Returns a reference into the record, so the caller's increment changes the record itself. Undo
// items are counted in _rewindItemCount.
int& ItemCount(PlayerStatistics& record, ItemType item) {
  switch (item) {
    case ItemType::LevelUp: return record._levelUpItemCount;
    case ItemType::Clear: return record._clearItemCount;
    case ItemType::Undo: break;
  }
  return record._rewindItemCount;
}

}  // namespace

MoreGamesUIController* MoreGamesUIController::_sharedInstance = nullptr;

// Copies just the base part. The members start from their defaults, so a copy is closed and has no
// entries, requests or icons of the original; _icons holds unique_ptrs and could not be copied
// anyway.
MoreGamesUIController::MoreGamesUIController(const MoreGamesUIController& other) : ComponentOf(other) {}

// The pointer is cleared just when it still names this panel; a panel created later has put itself
// there and must stay.
MoreGamesUIController::~MoreGamesUIController() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void MoreGamesUIController::OnCreated() {
  _sharedInstance = this;
  FindParts();
  if (_backButton != nullptr) _backButton->AddListener(*this, [this] { OnBackButton(); });
  // The router's function can outlive the panel, hence the handle. The result tells the router
  // whether there was a panel to take the press.
  HudPanelRouter::Get().moreGames = [self = engine::MakeHandle(this)] {
    MoreGamesUIController* panel = self.Get();
    if (panel != nullptr) panel->SetOnOffMoreGamesUI(true);
    return panel != nullptr;
  };
}

void MoreGamesUIController::FindParts() {
  engine::SceneObject& root = Owner();
  _backButton = FindHudPart<engine::Button>(root, "BackButton");
  _emptyText = FindHudObject(root, "EmptyText");
  _content = FindHudObject(root, "GameList/Content");
}

// A panel opened before its start stays visible; otherwise it is hidden here, once OnCreated has
// found its parts.
void MoreGamesUIController::OnStarted() {
  Owner().SetLayoutPosition({0, 0});
  if (!_isOpen) Owner().SetActive(false);
}

void MoreGamesUIController::OnDestroyed() {
  if (platform::HttpClient* http = SharedHttp()) {
    // An id of 0 means that no list request is under way.
    if (_listRequest != 0) http->Cancel(_listRequest);
    for (const platform::HttpClient::RequestId id : _iconRequests) http->Cancel(id);
  }
  _listRequest = 0;
  _iconRequests.clear();
  // A panel that has been replaced must not clear the router entry, which by then belongs to the
  // newer one.
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().moreGames = nullptr;
}

void MoreGamesUIController::SetVisiblePopUp(bool isVisible) {
  _isOpen = isVisible;
  Owner().SetActive(isVisible);
}

void MoreGamesUIController::Dismiss() {
  if (!_isOpen) return;
  // Makes a delayed AgeButtonOff out of date, so it cannot reset the tab looks that the next panel
  // has set.
  ++_closings;
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &MoreGamesUIController::MoreGamesUIBackButtonEvent));
  SetVisiblePopUp(false);
}

// --- the HUD's side of the tab

void MoreGamesUIController::SetOnOffMoreGamesUI(bool isOn) {
  // "On" while the panel is open counts as a second press and closes it, so both that case and
  // "off" reach ClosePanel.
  if (isOn && !_isOpen) {
    OpenPanel();
  } else {
    ClosePanel();
  }
}

void MoreGamesUIController::OpenPanel() {
  // A closing may still be waiting out its delay; the new number keeps it from hiding the panel
  // that is being opened.
  ++_closings;
  AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kMoreGamesTab);
  if (AgeSelectPopupUIController* regular = AgeSelectPopupUIController::GetSharedInstance()) regular->SetVisiblePopUp(false);
  if (SpecialAgePopupUIController* special = SpecialAgePopupUIController::GetSharedInstance()) special->SetVisiblePopUp(false);
  SetVisiblePopUp(true);
  AgeSelectSlide::SetMainUIAside(true);
  AgeSelectSlide::SetBoardAside(true);
  PlaySound("Sounds/SFX/popup");
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &MoreGamesUIController::MoreGamesUIBackButtonEvent));
  LoadList();
}

void MoreGamesUIController::ClosePanel() {
  AgeSelectSlide::SetMainUIAside(false);
  AgeSelectSlide::SetBoardAside(false);
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &MoreGamesUIController::MoreGamesUIBackButtonEvent));
  const bool wasShown = Owner().IsActiveInHierarchy();
  // Cleared before the delay ends, so a press during the slide opens the panel again instead of
  // closing it twice.
  _isOpen = false;
  // The panel stays on screen until the main interface has slid back.
  if (wasShown) {
    // The routine carries the number of this closing and compares it when it wakes.
    StartRoutine(AgeButtonOff(++_closings));
  } else {
    AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kNoTab);
  }
}

engine::Routine MoreGamesUIController::AgeButtonOff(int closing) {
  co_await engine::WaitForSeconds(kTabsIdleDelay);
  // Testing _isOpen alone would not do. Starting at 0, open, close, open and close in quick
  // succession bring _closings to 4; the first routine carries 2 and stops here, though the panel
  // is closed, and so does not cut the second slide short.
  if (closing != _closings || _isOpen) co_return;
  AgeSelectSlide::ShowTabLooks(AgeSelectSlide::kNoTab);
  SetVisiblePopUp(false);
}

void MoreGamesUIController::MoreGamesUIBackButtonEvent() { SetOnOffMoreGamesUI(false); }

void MoreGamesUIController::OnBackButton() {
  PlaySound("Sounds/SFX/button");
  SetOnOffMoreGamesUI(false);
}

// --- the list

void MoreGamesUIController::LoadList() {
  platform::HttpClient* http = SharedHttp();
  if (http == nullptr) {
    platform::LogInfo("MoreGamesUIController: no HTTP client; no games are listed");
    ShowEntries({});
    return;
  }
  if (_listRequest != 0) return;  // the list asked for at the last opening is still coming
  // Until the answer comes the panel shows what it showed before, but never "nothing yet".
  if (_emptyText != nullptr && _entries.empty()) _emptyText->SetActive(false);
  engine::Engine& engine = engine::Engine::Get();
  // The random number makes the address differ between openings, so a cache keyed by address is
  // unlikely to answer with an old copy.
  const std::string address = Constants_Glyphora::_settingsHostUrl + kSettingsFile + "?a=" +
                              std::to_string(engine.Random().Range(0, kCacheBusterLimit));
  const engine::Handle<MoreGamesUIController> self = engine::MakeHandle(this);
  _listRequest = http->Get(address, {}, kTimeLimitSeconds, [self](const platform::HttpResponse& reply) {
    MoreGamesUIController* panel = self.Get();
    if (panel == nullptr) return;
    // Cleared whether the request succeeded or not; otherwise LoadList would take it for pending
    // and no later opening would ask again.
    panel->_listRequest = 0;
    if (!reply.Succeeded()) {
      platform::LogWarning("MoreGamesUIController: the games list could not be read: " + reply.FailureText());
      // A failed request also clears a list shown earlier, and the empty text appears.
      panel->ShowEntries({});
      return;
    }
    panel->ShowEntries(MoreGamesList::Parse(reply.body));
  });
}

void MoreGamesUIController::ShowEntries(std::vector<MoreGamesEntry> entries) {
  engine::Engine& engine = engine::Engine::Get();
  // The old buttons go before _entries is replaced, because their listeners hold indexes into the
  // old list.
  for (engine::SceneObject* object : _entryObjects) engine.DestroyImmediate(*object);
  _entryObjects.clear();
  _entries = std::move(entries);
  if (_emptyText != nullptr) _emptyText->SetActive(_entries.empty());
  if (_content == nullptr) return;
  // Three entries give 3 * (150 + 16) = 498, the length the scrolled content needs.
  _content->Rect().size.y = static_cast<float>(_entries.size()) * (kEntryHeight + kEntryGap);
  for (std::size_t i = 0; i < _entries.size(); ++i) ShowEntry(i);
}

void MoreGamesUIController::ShowEntry(std::size_t index) {
  engine::SceneObject* object = engine::Engine::Get().Instantiate(kEntryTemplate, _content);
  if (object == nullptr) {
    // Nothing is added to _entryObjects in this case, so it can be shorter than _entries;
    // GiveReward checks its index for that reason.
    platform::LogError(std::string("MoreGamesUIController: no template \"") + kEntryTemplate + "\"");
    return;
  }
  const MoreGamesEntry& entry = _entries[index];
  object->SetName("Game" + std::to_string(index));
  // The first entry lies at y = -75, half its height below the top, and the second at -75 - 166 =
  // -241.
  object->SetLayoutPosition({0, -(kEntryHeight * 0.5f) - static_cast<float>(index) * (kEntryHeight + kEntryGap)});
  _entryObjects.push_back(object);
  if (auto* title = FindHudPart<engine::Text>(*object, "TitleText")) title->SetText(entry.title);
  if (auto* reward = FindHudPart<TextLocalizationController>(*object, "RewardText")) {
    reward->SetLocalizationString(IsRewarded(entry) ? "MoreGames_Received" : "MoreGames_Reward");
  }
  if (engine::SceneObject* icon = FindHudObject(*object, "Icon")) {
    if (!entry.iconPath.empty()) {
      if (auto* image = icon->GetComponent<engine::Image>()) {
        ShowIcon(*image, engine::Engine::Get().GetResources().LoadPicture(entry.iconPath), entry.iconPath);
      }
    } else if (!entry.iconUrl.empty()) {
      LoadIcon(index, *icon);
    }
  }
  // The index is captured, not a reference to the entry, and OnEntry checks it against the list of
  // that moment.
  if (auto* button = object->GetComponent<engine::Button>()) button->AddListener(*this, [this, index] { OnEntry(index); });
}

// Shows the icon from the data folder when it is there, and otherwise fetches it, stores it and
// shows it by the same path. The entry's address decides the file name, so a changed address leads
// to a new fetch.
void MoreGamesUIController::LoadIcon(std::size_t index, engine::SceneObject& icon) {
  const MoreGamesEntry& entry = _entries[index];
  const std::filesystem::path folder = std::filesystem::path(engine::Engine::Get().Device().dataFolder) / kIconFolder;
  const std::filesystem::path file = folder / MoreGamesList::IconFileName(entry.iconUrl);
  const engine::Handle<engine::SceneObject> target = engine::MakeHandle(&icon);
  const engine::Handle<MoreGamesUIController> self = engine::MakeHandle(this);
  // Serves both the kept file and a fresh download. It returns false when the panel or the icon
  // object is gone, or when the file is missing or not a readable PNG. The address is copied,
  // since the entry may have been replaced by the time an answer comes.
  const auto show = [self, target, file, url = entry.iconUrl] {
    MoreGamesUIController* panel = self.Get();
    engine::SceneObject* shown = target.Get();
    const std::optional<platform::TextureSize> size = platform::ReadPngSize(file);
    auto* image = shown != nullptr ? shown->GetComponent<engine::Image>() : nullptr;
    if (panel == nullptr || image == nullptr || !size) return false;
    auto picture = std::make_unique<engine::Picture>();
    picture->path = url;
    picture->file = file;
    picture->width = size->width;
    picture->height = size->height;
    if (!ShowIcon(*image, picture.get(), url)) return false;
    // The image was handed a bare pointer, so the panel takes ownership of the picture. Moving the
    // unique_ptr leaves the picture at the same address.
    panel->_icons.push_back(std::move(picture));
    return true;
  };
  if (show()) return;  // fetched on an earlier opening
  platform::HttpClient* http = SharedHttp();
  if (http == nullptr) return;
  _iconRequests.push_back(http->Get(entry.iconUrl, {}, kTimeLimitSeconds, [self, file, show](const platform::HttpResponse& reply) {
    // An icon object destroyed by a rebuilt list does not stop the download: the file is still
    // stored for the next opening, and show() then returns false.
    if (self.Get() == nullptr) return;
    if (!reply.Succeeded()) {
      platform::LogWarning("MoreGamesUIController: an icon could not be fetched: " + reply.FailureText());
      return;
    }
    std::error_code error;
    // The error is not looked at here; without the folder the stream below fails to open and that
    // is logged.
    std::filesystem::create_directories(file.parent_path(), error);
    // Written under another name first, so a download cut short is not found under the final name,
    // where show() would look for it at the next opening.
    const std::filesystem::path part = file.string() + ".part";
    {
      // The enclosing block closes the stream, so buffered bytes reach the file before its size is
      // read.
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out.write(reply.body.data(), static_cast<std::streamsize>(reply.body.size()));
      if (!out) {
        platform::LogWarning("MoreGamesUIController: an icon could not be written to " + part.string());
        return;
      }
    }
    // Only a picture the game can read replaces the kept file; anything else is dropped.
    if (!platform::ReadPngSize(part)) {
      platform::LogWarning("MoreGamesUIController: a fetched icon is not a PNG picture; it is not shown");
      std::filesystem::remove(part, error);
      return;
    }
    std::filesystem::rename(part, file, error);
    // If the rename failed, show() is not tried.
    if (error || !show()) platform::LogWarning("MoreGamesUIController: a fetched icon could not be shown");
  }));
}

// --- a press

bool MoreGamesUIController::IsRewarded(const MoreGamesEntry& entry) const {
  // A key that was not stored reads as 0, so a new game counts as not yet rewarded.
  return engine::Engine::Get().Preferences().GetInt(MoreGamesList::RewardKey(entry), 0) == 1;
}

void MoreGamesUIController::OnEntry(std::size_t index) {
  if (index >= _entries.size()) return;
  PlaySound("Sounds/SFX/button");
  const MoreGamesEntry& entry = _entries[index];
  // The item is for a visit: it is given only when the store page could really be opened.
  if (!platform::OpenUrl(entry.storeUrl)) {
    platform::LogInfo("MoreGamesUIController: the page of " + entry.id + " could not be opened; no item is given");
    // The press is not lost without a word: the player is shown where the game's page is.
    if (PopupUIController* dialog = PopupUIController::SharedInstance()) {
      // The title and address are passed as plain text, with one button and an empty callback, as
      // there is nothing to do after it.
      dialog->SetOnPopupUI(entry.title, entry.storeUrl, "Button_OK", VoidCallback());
    }
    return;
  }
  // The page opens at every press, but the item is tied to the stored key.
  if (!IsRewarded(entry)) GiveReward(index);
}

void MoreGamesUIController::GiveReward(std::size_t index) {
  GameDataManager* data = GameDataManager::GetSharedInstance();
  // Returns before the key is written, so without game data the reward stays open for a later
  // visit.
  if (data == nullptr) return;
  const MoreGamesEntry& entry = _entries[index];
  // The key first: a reward is never given twice, even if the save below is cut short.
  engine::Engine::Get().Preferences().SetInt(MoreGamesList::RewardKey(entry), 1);
  // Refers to the count inside the record: the increment is what SaveData stores, and the HUD gets
  // the new total.
  int& count = ItemCount(data->_playerStat, entry.reward);
  count += 1;
  data->SaveData(false);
  if (PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance()) hud->SetItemCount(entry.reward, count);
  if (GetItemUIController* notice = GetItemUIController::GetSharedInstance()) notice->SetOnUI(entry.reward, 1);
  if (index < _entryObjects.size()) {
    // Changes the label in place, so the list need not be loaded again to show the item as
    // received.
    if (auto* reward = FindHudPart<TextLocalizationController>(*_entryObjects[index], "RewardText")) {
      reward->SetLocalizationString("MoreGames_Received");
    }
  }
  platform::LogInfo("MoreGamesUIController: one item given for a visit to " + entry.id);
}

}  // namespace glyphora
