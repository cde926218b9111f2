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

// The winter Santa: sent by the play session, he walks across the board, leaves a gift box and
// walks off; tapping the box gives one random item. The walk alternates between to the right and
// to the left, starting to the right in every scene. Its parts: "Santa" (the figure with its
// walk frames and the clips that carry it), "GiftAnchor" (mirrored for walks to the right),
// "GiftAnchor/SantaGiftBox" and its tap target "GiftAnchor/SantaGiftBox/Canvas/GiftButton".
// One per scene.
class SantaController final : public engine::ComponentOf<SantaController> {
 public:
  // On the larger Space board the walk runs higher up (0.8 world units = 80 canvas units).
  static constexpr int kSpaceAgeIndex = 5;
  static constexpr engine::Vec3 kSpacePosition{0, 80, 0};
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
