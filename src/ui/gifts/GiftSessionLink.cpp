/*
 * Passes calls between a play session and the gift givers through std::function slots, so neither
 * side needs the other's type. Each forwarder tests its slot before calling, because calling an
 * empty std::function throws. The item notice and the result-screen query fall back to scene
 * controllers when their slots are empty, while AddItems bypasses the slots and writes to the
 * player record.
 */
#include "ui/gifts/GiftSessionLink.h"

#include "data/GameDataManager.h"
#include "platform/Log.h"
#include "ui/gifts/GetItemUIController.h"
#include "ui/hud/PlaySceneUIController.h"

namespace glyphora {

GiftSessionLink& GiftSessionLink::Get() {
  static GiftSessionLink link;
  return link;
}

int GiftSessionLink::AddItems(ItemType type, int amount) {
  GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr) {
    platform::LogError("GiftSessionLink: no player record, " + std::to_string(amount) + " items are not kept");
    return 0;
  }
  PlayerStatistics& record = data->_playerStat;
  // The reference picks the counter inside the record, so the addition below changes the record
  // itself: 4 undo items plus 1 leaves 5 there and returns 5. Any type other than Undo or Clear
  // lands on the level-up counter.
  std::int32_t& count = type == ItemType::Undo  ? record._rewindItemCount
                        : type == ItemType::Clear ? record._clearItemCount
                                                  : record._levelUpItemCount;
  count += amount;
  return count;
}

void GiftSessionLink::Release(const void* session) {
  // Only the address is compared, so a session that goes away late cannot unbind its successor.
  // The gift givers' public slots are left as they are.
  if (_session != session) return;
  _session = nullptr;
  _startSantaCoolTime = nullptr;
  _setEvolveMode = nullptr;
  _setItemCount = nullptr;
  _playBgm = nullptr;
  _sendEvent = nullptr;
  _reportAchievement = nullptr;
}

void GiftSessionLink::StartSantaCoolTime() const {
  if (_startSantaCoolTime) _startSantaCoolTime();
}
void GiftSessionLink::SetOnOffEvolveMode(bool isEvolveMode) const {
  if (_setEvolveMode) _setEvolveMode(isEvolveMode);
}
void GiftSessionLink::SetItemCount(ItemType type, int count) const {
  if (_setItemCount) _setItemCount(type, count);
}
void GiftSessionLink::PlayBGM(int index, float pitch) const {
  if (_playBgm) _playBgm(index, pitch);
}
void GiftSessionLink::SendAnalyticsEvent(std::string_view name) const {
  if (_sendEvent) _sendEvent(name);
}
void GiftSessionLink::ReportAchievementProgress(std::string_view achievementId, double progress) const {
  if (_reportAchievement) _reportAchievement(achievementId, progress);
}

void GiftSessionLink::PlaySantaAction() const {
  if (santaAction) santaAction();
}
void GiftSessionLink::HideBalloon() const {
  if (hideBalloon) hideBalloon();
}
void GiftSessionLink::ShowBalloon() const {
  if (showBalloon) showBalloon();
}
void GiftSessionLink::BalloonCancel() const {
  if (balloonCancel) balloonCancel();
}
void GiftSessionLink::ShowItemNotice(ItemType type, int count) const {
  // A filled slot replaces the scene's panel, so one gift never shows two notices. With neither
  // present, nothing is shown.
  if (itemNotice) {
    itemNotice(type, count);
  } else if (GetItemUIController* notice = GetItemUIController::GetSharedInstance()) {
    notice->SetOnUI(type, count);
  }
}
bool GiftSessionLink::IsResultUI() const {
  // The slot's answer is final, even when it is false; the HUD is asked only while the slot is
  // empty.
  if (isResultUI) return isResultUI();
  const PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance();
  return hud != nullptr && hud->IsResultUI();
}

}  // namespace glyphora
