#pragma once
#include <functional>

#include "data/Constants_Glyphora.h"

namespace engine {
class SceneObject;
}

namespace glyphora {

// The play session's calls into the interface of the play scene: the HUD, the item bar, the
// direction pad, the no-more-moves screen, the balloon, the Santa and the starting-gift
// dialog. The interface code implements it and registers it with PlaySceneManager::SetHud;
// until then the session talks to this do-nothing default.
class PlaySceneHud {
 public:
  virtual ~PlaySceneHud() = default;

  virtual void SetScore(int score) {}
  virtual void SetBestScore(int bestScore) {}
  virtual void SetItemButtonInteractable(ItemType itemType, bool interactable) {}
  virtual void SetItemTextColor() {}
  virtual void SetItemCount(ItemType itemType, int count) {}
  virtual void SetBuildingInfoButton(int currentCount, int maxCount, int newCount) {}
  virtual void SetOnOffItemButtonLevelUpState(bool isOn) {}
  virtual void StartRewardFX(engine::SceneObject& building) {}
  // The direction pad (ControllerManager.SetVisible); the session sets its own swipe lock.
  virtual void SetControllerVisible(bool isVisible) {}
  // Opens the no-more-moves screen; false when there is none, and the session then ends the
  // game itself the way the result screen does.
  virtual bool OpenNoMoreMoves(bool alreadyAligned) { return false; }
  virtual void HideBalloon() {}
  virtual void ShowBalloon() {}
  virtual void PlaySantaAction() {}
  // Offers a building of `level` at the start of a game; false when no dialog can ask.
  virtual bool OfferStartingGift(int level, std::function<void()> onYes) { return false; }
};

}  // namespace glyphora
