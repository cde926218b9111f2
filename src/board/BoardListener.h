#pragma once
#include <string_view>

#include "data/Constants_Glyphora.h"

namespace engine {
class SceneObject;
}

namespace glyphora {

class BuildingController;

// What the board tells the play session and the HUD, and the little it asks of them. The
// session implements it and registers it with PlayBoardController::SetListener; until then the
// board talks to this do-nothing default, so the board works (and is tested) on its own.
class BoardListener {
 public:
  virtual ~BoardListener() = default;

  // A building reached its age's wonder level (every time, also twice in one game).
  virtual void OnWonderBuilt(BuildingController& building) {}
  // The age's record rose to `recordLevel` (its stored index is recordLevel - 1).
  virtual void OnRecordRaised(int ageIndex, int recordLevel) {}
  // Reached buildings of the age whose collection reward is still to be taken.
  virtual int GetNewBuildingCount(int ageIndex) { return 0; }
  // The HUD's collection button: record level, level count of the age, rewards waiting.
  virtual void SetBuildingInfoButton(int currentCount, int maxCount, int newCount) {}
  // The reward effect flying from a building that set a new record of level 4 or more.
  virtual void StartRewardFX(engine::SceneObject& building) {}
  virtual void SetScore(int score) {}
  virtual void SetItemButtonInteractable(ItemType itemType, bool interactable) {}
  // A sound effect by resource path ("Sounds/SFX/match"), volume 1, listener volume respected.
  virtual void PlaySimpleSound(std::string_view path) {}
  // A usage event with one parameter.
  virtual void SendAnalyticsEvent(std::string_view name, std::string_view parameter, std::string_view value) {}
  // The scene theme; SantaVill shows the falling snow.
  virtual Theme GetTheme() const { return Theme::Normal; }
};

}  // namespace glyphora
