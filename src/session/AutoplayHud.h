#pragma once
#include <functional>

#include "session/PlaySceneHud.h"

namespace glyphora {

// Passes the HUD calls on to the HUD that was registered, but lets the session end every game
// itself (no no-more-moves screen to answer) and declines the starting gift.
class AutoplayHud final : public PlaySceneHud {
 public:
  explicit AutoplayHud(PlaySceneHud& inner) : _inner(inner) {}
  void SetScore(int score) override { _inner.SetScore(score); }
  void SetBestScore(int bestScore) override { _inner.SetBestScore(bestScore); }
  void SetItemButtonInteractable(ItemType type, bool on) override { _inner.SetItemButtonInteractable(type, on); }
  void SetItemTextColor() override { _inner.SetItemTextColor(); }
  void SetItemCount(ItemType type, int count) override { _inner.SetItemCount(type, count); }
  void SetBuildingInfoButton(int current, int max, int waiting) override { _inner.SetBuildingInfoButton(current, max, waiting); }
  void SetOnOffItemButtonLevelUpState(bool isOn) override { _inner.SetOnOffItemButtonLevelUpState(isOn); }
  void StartRewardFX(engine::SceneObject& building) override { _inner.StartRewardFX(building); }
  void SetControllerVisible(bool isVisible) override { _inner.SetControllerVisible(isVisible); }
  bool OpenNoMoreMoves(bool) override { return false; }
  void HideBalloon() override { _inner.HideBalloon(); }
  void ShowBalloon() override { _inner.ShowBalloon(); }
  void PlaySantaAction() override { _inner.PlaySantaAction(); }
  bool OfferStartingGift(int, std::function<void()>) override { return false; }

 private:
  PlaySceneHud& _inner;
};

}  // namespace glyphora
