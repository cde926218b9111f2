#pragma once
#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class ClipPlayer;
class SceneObject;
class SkeletonAnimation;
}  // namespace engine

namespace glyphora {

// The winter Santa: sent by the play session, he walks into a lower corner of the screen beside
// the board (never onto its tiles, where he would hide a building), leaves a gift box next to
// himself and walks off; tapping the box gives one random item. The walk to the right takes the
// lower-right corner, the walk to the left the lower-left one; they alternate, starting to the
// right in every scene, except that while the direction pad is shown he takes the corner away
// from it. Its parts: "Santa" (the figure with its walk frames and the clips that carry it),
// "GiftAnchor" (mirrored for walks to the right, placed where Santa stands),
// "GiftAnchor/SantaGiftBox" and its tap target "GiftAnchor/SantaGiftBox/Canvas/GiftButton".
// One per scene.
class SantaController final : public engine::ComponentOf<SantaController> {
 public:
  static constexpr float kStandAt = 10;
  static constexpr float kGiftAt = 11;
  static constexpr float kTurnAt = 12.3f;
  static constexpr float kGoneAt = 22.3f;

  SantaController() = default;
  SantaController(const SantaController& other);

  static SantaController* GetSharedInstance() { return _sharedInstance; }

  // Starts Santa's walk; a walk still running starts over.
  void PlaySantaAction();
  bool GetIsLeft() const { return _isLeft; }
  bool IsWalking() const;
  // The item drawn for a gift from k in 0 ... 13: 0-9 undo, 10-12 cleaner, 13 magic wand.
  static ItemType GiftItemFor(int k);

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnGiftButton();
  engine::Routine SantaWalk();

  static SantaController* _sharedInstance;
  engine::SkeletonAnimation* _santaSkeletonAni = nullptr;
  engine::ClipPlayer* _santaClip = nullptr;
  bool _isLeft = false;
  engine::SceneObject* _giftAnchor = nullptr;
  engine::SceneObject* _giftObj = nullptr;
  engine::Button* _giftButton = nullptr;
  engine::RoutineId _walk = 0;
};

}  // namespace glyphora
