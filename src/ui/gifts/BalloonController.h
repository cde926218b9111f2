#pragma once
#include <string_view>

#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace glyphora {

// The hot-air balloon gift: 90 s after the scene starts, and every 180 s after that, a balloon
// with its own tune drifts from right to left; tapping it gives one to four items at once. The
// timer runs for the life of the scene. Its part: "Image_HotAirBalloon" (a button whose
// interface images are its pictures), waiting inactive at (100, 200) between flights. One per
// scene.
class BalloonController final : public engine::ComponentOf<BalloonController> {
 public:
  static constexpr engine::Vec2 kWaitingPosition{100, 200};
  static constexpr float kExitX = -1100;
  static constexpr float kSpeed = 50;  // layout units per second
  static constexpr float kTuneSeconds = 16.5f;
  static constexpr int kBalloonMusic = 8;
  static constexpr std::string_view kAchievementId = "glyphora.achievement.balloon";

  // What one tap gives.
  struct Gift {
    ItemType item;
    int count;
  };

  BalloonController() = default;
  BalloonController(const BalloonController& other);

  static BalloonController* GetSharedInstance() { return _sharedInstance; }

  // Launches a balloon unless the result screen is up; a balloon in the air flies on.
  void BalloonStart();
  // Ends a running flight at once.
  void BalloonCancel();
  // The balloon can be neither seen nor tapped (its images are off) and back again.
  void HideBalloon();
  void ShowBalloon();
  bool GetIsBalloonStart() const { return _isBalloonStart; }
  engine::SceneObject* Balloon() const { return _balloon; }
  // Draws the gift of one tap.
  static Gift DrawGift();

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void OnBalloonButton();
  void SetImagesEnabled(bool enabled);
  void PlayAgeMusic() const;
  engine::Routine BalloonTimer(float delay);
  engine::Routine BalloonFlight();
  engine::Routine AgeMusicAfterTune();

  static BalloonController* _sharedInstance;
  engine::SceneObject* _balloon = nullptr;
  engine::Button* _balloonButton = nullptr;
  bool _isBalloonStart = false;
  engine::RoutineId _tuneRoutine = 0;
};

}  // namespace glyphora
