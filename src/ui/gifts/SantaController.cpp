#include "ui/gifts/SantaController.h"

#include <optional>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/ClipPlayer.h"
#include "engine/components/SkeletonAnimation.h"
#include "platform/Log.h"
#include "ui/gifts/GiftSessionLink.h"
#include "ui/hud/HudPanelRouter.h"

namespace glyphora {
namespace {

engine::SceneObject* FindChild(engine::SceneObject& root, const char* path) {
  engine::SceneObject* found = root.Find(path);
  if (found == nullptr) platform::LogWarning("SantaController: missing \"" + root.Path() + "/" + path + "\"");
  return found;
}

template <class T>
T* FindPart(engine::SceneObject* object) {
  T* part = object != nullptr ? object->GetComponent<T>() : nullptr;
  if (object != nullptr && part == nullptr) {
    platform::LogWarning("SantaController: \"" + object->Path() + "\" lacks a required component");
  }
  return part;
}

}  // namespace

SantaController* SantaController::_sharedInstance = nullptr;

// A copy starts like a fresh scene: no walk, the next walk to the right.
SantaController::SantaController(const SantaController& other) : ComponentOf(other) {}

ItemType SantaController::GiftItemFor(int k) {
  if (k <= 9) return ItemType::Undo;
  if (k <= 12) return ItemType::Clear;
  return ItemType::LevelUp;
}

void SantaController::OnCreated() {
  _sharedInstance = this;
  engine::SceneObject& root = Owner();
  engine::SceneObject* santa = FindChild(root, "Santa");
  _santaSkeletonAni = FindPart<engine::SkeletonAnimation>(santa);
  _santaClip = FindPart<engine::ClipPlayer>(santa);
  _giftAnchor = FindChild(root, "GiftAnchor");
  _giftObj = FindChild(root, "GiftAnchor/SantaGiftBox");
  _giftButton = FindPart<engine::Button>(FindChild(root, "GiftAnchor/SantaGiftBox/Canvas/GiftButton"));
  if (_giftButton != nullptr) _giftButton->AddListener(*this, [this] { OnGiftButton(); });
  if (santa != nullptr) santa->SetActive(false);
  GiftSessionLink::Get().santaAction = [this] { PlaySantaAction(); };
}

void SantaController::OnDestroyed() {
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  GiftSessionLink::Get().santaAction = nullptr;
}

bool SantaController::IsWalking() const { return _walk != 0 && engine::Engine::Get().Routines().IsRunning(_walk); }

void SantaController::PlaySantaAction() {
  // Every board, the Space age's 5 x 5 one too, has the same outline: one path clears them all.
  Owner().SetLocalPosition({0, 0, 0});
  // The pad's corner is taken: he walks into the other one.
  if (const std::optional<engine::Vec2> pad = HudPanelRouter::Get().ControllerCentre()) _isLeft = pad->x > 0;
  if (_santaSkeletonAni == nullptr || _santaClip == nullptr) {
    platform::LogWarning("SantaController: no figure to walk, Santa stays away");
    return;
  }
  _santaSkeletonAni->Owner().SetActive(true);
  if (_walk != 0) StopRoutine(_walk);
  _walk = StartRoutine(SantaWalk());
}

engine::Routine SantaController::SantaWalk() {
  _santaClip->Play(_isLeft ? "SantaMoveToLeftAnimation" : "SantaMoveToRightAnimation");
  _santaSkeletonAni->SetAnimation(_isLeft ? "back_totheleft" : "back_totheright", true);
  co_await engine::WaitForSeconds(kStandAt);
  // The empty animation is the standing figure.
  _santaSkeletonAni->SetAnimation("", false);
  co_await engine::WaitForSeconds(kGiftAt - kStandAt);
  const engine::Vec3 mirror = _isLeft ? engine::Vec3{1, 1, 1} : engine::Vec3{-1, 1, 1};
  if (_giftAnchor != nullptr) {
    // The box lands beside Santa, on the board's side of him.
    _giftAnchor->SetLayoutPosition(_santaSkeletonAni->Owner().LayoutPosition());
    _giftAnchor->SetLocalScale(mirror);
  }
  if (_giftObj != nullptr) {
    // The holder mirrors where the box lands; the box itself keeps facing the viewer (a mirrored
    // interface picture is not drawn).
    _giftObj->SetLocalScale(mirror);
    _giftObj->SetActive(true);
    if (auto* clip = _giftObj->GetComponent<engine::ClipPlayer>()) clip->Play("GiftAnimation");
  }
  co_await engine::WaitForSeconds(kTurnAt - kGiftAt);
  _santaSkeletonAni->SetAnimation(_isLeft ? "front_totheleft" : "front_totheright", true);
  _isLeft = !_isLeft;
  co_await engine::WaitForSeconds(kGoneAt - kTurnAt);
  _santaSkeletonAni->Owner().SetActive(false);
  _walk = 0;
}

void SantaController::OnGiftButton() {
  if (_giftObj != nullptr) _giftObj->SetActive(false);
  GiftSessionLink& link = GiftSessionLink::Get();
  link.StartSantaCoolTime();
  const ItemType item = GiftItemFor(engine::Engine::Get().Random().Range(0, 14));
  const int count = GiftSessionLink::AddItems(item, 1);
  link.SetItemCount(item, count);
  link.ShowItemNotice(item, 1);
}

}  // namespace glyphora
