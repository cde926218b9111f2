#include "session/RestoreOffer.h"

#include <algorithm>

#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "services/KorveltaUtility.h"
#include "services/LocalizationManager.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

constexpr const char* kDeviceLineTextId = "Pop_Data_Device";
constexpr const char* kServerLineTextId = "Pop_Data_Server";
// The title of the notices that end a restore from a transfer code without an offer.
constexpr const char* kCodeNoticeTitleTextId = "Transfer_Title";

std::string Localized(const std::string& textId) { return LocalizationManager::GetSharedInstance().GetLocalizedString(textId); }

// When a side was saved, to the minute, with no-break spaces: a narrow screen wraps the line
// before the date, never between the day and the time.
std::string SavedAtText(const std::string& savedAt) {
  return KorveltaUtility::ReplaceAll(savedAt.substr(0, 16), " ", "\u00A0");
}

// One side's line: its best score and when it was saved.
std::string SideText(const char* lineTextId, const PlayerStatistics& record, const std::string& savedAt) {
  const std::string date = savedAt.empty() ? Localized("Pop_Data_DateUnknown") : SavedAtText(savedAt);
  const std::string line =
      KorveltaUtility::ReplaceAll(Localized(lineTextId), "*", KorveltaUtility::GetDecimalMarkNumber(record._bestScore));
  return KorveltaUtility::ReplaceAll(line, "@", date);
}

// The highest level of an age (from 1); none where the record has no entry for it.
std::optional<int> LevelOf(const PlayerStatistics& record, std::size_t age) {
  if (age >= record._unlockBuildingIndex.size()) return std::nullopt;
  return record._unlockBuildingIndex[age] + 1;
}

std::string LevelText(std::optional<int> level) {
  return level ? KorveltaUtility::ReplaceAll(Localized("List_Level"), "*", std::to_string(*level)) : std::string("-");
}

// Each age that either side has played beyond its first level, one a line, by its name in the
// interface language with both sides' highest levels, such as "Stone Age: Lv. 5 / Lv. 4"; empty
// when neither side has.
std::string LevelsText(const PlayerStatistics& local, const PlayerStatistics& server) {
  const std::size_t ages = std::max(local._unlockBuildingIndex.size(), server._unlockBuildingIndex.size());
  std::string lines;
  for (std::size_t age = 0; age < ages; ++age) {
    const std::optional<int> here = LevelOf(local, age);
    const std::optional<int> there = LevelOf(server, age);
    if (here.value_or(1) <= 1 && there.value_or(1) <= 1) continue;
    const std::string ageNameId = "Age_" + std::to_string(age);
    const std::string line = KorveltaUtility::ReplaceAll(Localized("Pop_Data_AgeLevel"), "*", Localized(ageNameId));
    lines += "\n" + KorveltaUtility::ReplaceAll(line, "@", LevelText(here) + " / " + LevelText(there));
  }
  return lines.empty() ? lines : Localized("Pop_Data_Levels") + lines;
}

}  // namespace

void RestoreOffer::Begin(GameDataManager& data) {
  // After an unreadable local record the new one must not replace the server copy either.
  if (!data.GetIsLoadFromCloud() || data.IsLocalRecordLost()) data.HoldCloudSaves();
  _isLostNoticeDue = data.WasRecordUnreadableAtLoad();
}

void RestoreOffer::ForgetLostRecord() {
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) data->SetLocalRecordLost(false);
}

void RestoreOffer::OnFetchFailed(bool isForCode, bool replied) {
  // The player asked for this one: they are told whether the server refused it or could not be
  // reached, as only the second is mended by checking the connection.
  if (isForCode) _codeNoticeTextId = replied ? "Transfer_Refused" : "Transfer_Offline";
  GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr || !data->IsLocalRecordLost()) {
    Settle();
    return;
  }
  platform::LogWarning("GameManager: the server copy could not be fetched to offer it in place of the unreadable record; "
                       "cloud saves stay held and it is offered at a later start");
  _isFetchOver = true;
  Update();
}

void RestoreOffer::OnNoServerCopy(bool isOwnCopy) {
  // Another identity's missing copy says nothing about this one's.
  if (!isOwnCopy) {
    _codeNoticeTextId = "Transfer_NoCopy";
    OnFetchFailed();
    return;
  }
  ForgetLostRecord();
  Settle();
}

void RestoreOffer::OnFetched(const std::vector<std::uint8_t>& bytes, std::optional<std::int64_t> savedAt,
                             std::function<bool()> adoptOnYes) {
  Result<PlayerStatistics> record = GameDataManager::DecodeFetchedRecord(bytes);
  if (!record.IsOk()) {
    platform::LogWarning("Load Failed : the server copy is not a readable record (" + record.Error() +
                         "); no restore is offered");
    if (adoptOnYes) _codeNoticeTextId = "Transfer_NoCopy";
    if (!adoptOnYes) ForgetLostRecord();
    Settle();
    return;
  }
  _offered = std::move(record).Value();
  _offeredBytes = bytes;
  _offeredSavedAt = savedAt ? KorveltaUtility::DateTimeToString(platform::LocalFromUnixSeconds(*savedAt)) : std::string();
  _adoptOnYes = std::move(adoptOnYes);
  Update();
}

void RestoreOffer::Settle() {
  _offered.reset();
  _offeredBytes.clear();
  _offeredSavedAt.clear();
  _adoptOnYes = nullptr;
  _isDialogOpen = false;
  _isFetchOver = true;
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) data->ReleaseCloudSaves();
  Update();
}

void RestoreOffer::Update() {
  if (!_offered) {
    if (_isLostNoticeDue && _isFetchOver) OpenLostNotice();
    if (_codeNoticeTextId != nullptr && !_isLostNoticeDue) OpenCodeNotice();
    return;
  }
  const PopupUIController* dialog = PopupUIController::SharedInstance();
  // The dialog went away unanswered (its scene was reloaded or another question replaced it):
  // the record is offered again once the dialog is free.
  if (_isDialogOpen && (dialog == nullptr || !dialog->IsShowing())) _isDialogOpen = false;
  if (!_isDialogOpen) OpenDialog();
}

void RestoreOffer::OpenDialog() {
  PopupUIController* dialog = PopupUIController::SharedInstance();
  GameDataManager* data = GameDataManager::GetSharedInstance();
  // The play scene is not there yet, or its dialog asks something else: ask on a later frame.
  if (dialog == nullptr || dialog->IsShowing() || data == nullptr) return;
  _isDialogOpen = true;
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  // In place of an unreadable local record the offer says first why the progress here is new.
  const std::string lost = data->IsLocalRecordLost() && !_adoptOnYes ? texts.GetLocalizedString("Pop_Data_Lost") + "\n\n" : "";
  _isLostNoticeDue = false;
  // A copy equal to this device's progress says so: there is nothing to compare or to lose.
  const std::string text = lost + (*_offered == data->_playerStat
                                       ? texts.GetLocalizedString("Pop_Data_Same")
                                       : texts.GetLocalizedString("Pop_Data_Being") + "\n\n" +
                                             ComparisonText(data->_playerStat, data->GetSavedAt(), *_offered, _offeredSavedAt));
  const VoidCallback yes = VoidCallback::Named(*this, "AcceptRestore", [this] { Accept(); });
  const VoidCallback no = VoidCallback::Named(*this, "DeclineRestore", [this] { Decline(); });
  dialog->SetOnPopupUI(texts.GetLocalizedString("Pop_Data_Title"), text, "Pop_Restart_Yes", "Pop_Restart_No", yes, no);
}

void RestoreOffer::OpenLostNotice() {
  PopupUIController* dialog = PopupUIController::SharedInstance();
  if (dialog == nullptr || dialog->IsShowing()) return;  // asked on a later frame
  _isLostNoticeDue = false;
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  platform::LogInfo("GameManager: the player is told that the stored record could not be read");
  dialog->SetOnPopupUI(texts.GetLocalizedString("Pop_Data_Lost_Title"), texts.GetLocalizedString("Pop_Data_Lost"), "Button_OK",
                       VoidCallback());
}

void RestoreOffer::OpenCodeNotice() {
  PopupUIController* dialog = PopupUIController::SharedInstance();
  if (dialog == nullptr || dialog->IsShowing()) return;  // told on a later frame
  const std::string textId = _codeNoticeTextId;
  _codeNoticeTextId = nullptr;
  platform::LogInfo("GameManager: the player is told why the transfer code restored nothing (" + textId + ")");
  dialog->SetOnPopupUI(Localized(kCodeNoticeTitleTextId), Localized(textId), "Button_OK", VoidCallback());
}

std::string RestoreOffer::ComparisonText(const PlayerStatistics& local, const std::string& localSavedAt,
                                         const PlayerStatistics& server, const std::string& serverSavedAt) {
  const std::string levels = LevelsText(local, server);
  return SideText(kDeviceLineTextId, local, localSavedAt) + "\n" + SideText(kServerLineTextId, server, serverSavedAt) +
         (levels.empty() ? "" : "\n" + levels);
}

void RestoreOffer::Accept() {
  if (!_offered) return;
  const std::vector<std::uint8_t> bytes = std::move(_offeredBytes);
  // The identity goes first: the record sent back once it is restored belongs to it.
  if (_adoptOnYes && !_adoptOnYes()) {
    platform::LogWarning("GameManager: the identity of the server copy could not be taken over; nothing is restored");
    Settle();
    return;
  }
  GameDataManager* data = GameDataManager::GetSharedInstance();
  const bool restored = data != nullptr && data->OverwriteData(bytes);
  if (restored) ForgetLostRecord();
  Settle();
  if (!restored) return;
  if (LoadingUIController* loading = LoadingUIController::SharedInstance()) loading->SetOnOffLoadingUI(true);
  engine::Engine::Get().LoadSceneAsync(kPlayScene);
}

void RestoreOffer::Decline() {
  platform::LogInfo("GameManager: the server copy is not restored; the local record stays");
  if (!_adoptOnYes) ForgetLostRecord();
  Settle();
}

}  // namespace glyphora
