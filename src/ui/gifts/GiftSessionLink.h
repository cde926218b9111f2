#pragma once
#include <functional>
#include <string_view>

#include "data/Constants_Glyphora.h"

namespace glyphora {

// Where the play session and the gift givers of the play scene (daily bonus, Santa, balloon)
// meet. The session binds itself when its object is created; each gift giver fills its own slot
// while it lives. Every call is a quiet no-op while its side is missing, so a scene without a
// session or without a gift giver still runs.
class GiftSessionLink {
 public:
  static GiftSessionLink& Get();

  // The session's side. `Session` provides StartSantaCoolTime(), SetOnOffEvolveMode(bool) and the
  // class-wide Hud() and Services() of the play scene.
  template <class Session>
  void Bind(Session& session) {
    _session = &session;
    _startSantaCoolTime = [&session] { session.StartSantaCoolTime(); };
    _setEvolveMode = [&session](bool isOn) { session.SetOnOffEvolveMode(isOn); };
    _setItemCount = [](ItemType type, int count) { Session::Hud().SetItemCount(type, count); };
    _playBgm = [](int index, float pitch) { Session::Services().PlayBGM(index, pitch); };
    _sendEvent = [](std::string_view name) { Session::Services().SendAnalyticsEvent(name, "", ""); };
    _reportAchievement = [](std::string_view id, double progress) {
      Session::Services().ReportAchievementProgress(id, progress);
    };
  }
  // Forgets the session bound by `session`; another one stays bound.
  void Release(const void* session);
  bool HasSession() const { return _session != nullptr; }

  void StartSantaCoolTime() const;
  void SetOnOffEvolveMode(bool isEvolveMode) const;
  // The item bar's counter of `type` on the HUD.
  void SetItemCount(ItemType type, int count) const;
  void PlayBGM(int index, float pitch) const;
  void SendAnalyticsEvent(std::string_view name) const;
  void ReportAchievementProgress(std::string_view achievementId, double progress) const;

  // Adds `amount` items of `type` to the player record in memory and returns the new count;
  // 0 (logged) while there is no record.
  static int AddItems(ItemType type, int amount);

  // The gift givers' side, called by the session and the HUD.
  void PlaySantaAction() const;
  void HideBalloon() const;
  void ShowBalloon() const;
  void BalloonCancel() const;
  // The item-received notice: `itemNotice` when filled, else the scene's notice panel.
  void ShowItemNotice(ItemType type, int count) const;
  // The result screen is up: `isResultUI` when filled, else the HUD's own state.
  bool IsResultUI() const;

  std::function<void()> santaAction;
  std::function<void()> hideBalloon;
  std::function<void()> showBalloon;
  std::function<void()> balloonCancel;
  std::function<void(ItemType, int)> itemNotice;
  std::function<bool()> isResultUI;

 private:
  const void* _session = nullptr;
  std::function<void()> _startSantaCoolTime;
  std::function<void(bool)> _setEvolveMode;
  std::function<void(ItemType, int)> _setItemCount;
  std::function<void(int, float)> _playBgm;
  std::function<void(std::string_view)> _sendEvent;
  std::function<void(std::string_view, double)> _reportAchievement;
};

}  // namespace glyphora
