/*
 * Shows one building of the board: the picture of its level in the slot of its age, the level
 * badge, the effects of a finished wonder, and the movements of a turn. OnCreated finds the child
 * objects that the other methods draw on. SetLevelImmediate changes the level and its pictures at
 * once, while StartTransfer moves the building first and lets its routine apply the level, refresh
 * the wonder effects and, after a merge, start the pop, the points and the sound. StopAnimations
 * ends whatever is still running.
 */
#include "board/BuildingController.h"

#include <string>
#include <vector>

#include "board/BoardListener.h"
#include "board/EffectManager.h"
#include "board/MergePointsPopup.h"
#include "board/PlayBoardController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/SpriteRenderer.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

// The settle time is counted from the start of the move, so a new level appears 0.05 seconds after
// the building arrives. A pop takes kPopSeconds up and the same again down, 0.1 seconds in all.
constexpr float kMoveSeconds = 0.1f;
constexpr float kSettleSeconds = 0.15f;
constexpr float kPopSeconds = 0.05f;
constexpr float kPopScale = 1.15f;
constexpr const char* kBlackholeName = "Blackhole";
constexpr const char* kPyramidName = "Pyramid";
constexpr int kPyramidParticleCount = 2;

std::string SlotName(int ageIndex) { return "Age" + std::to_string(ageIndex) + "_Building"; }

}  // namespace

// Copies only the plain state. The sprite and effect pointers are left out because they belong to
// the other building's children; OnCreated looks them up under this one's own owner.
BuildingController::BuildingController(const BuildingController& other)
    : ComponentOf(other),
      _ageIndex(other._ageIndex),
      _level(other._level),
      _isLevelBadgeOn(other._isLevelBadgeOn),
      _theme(other._theme) {}

// A missing child is logged and leaves a null pointer, which the methods using it test for, so an
// incomplete layout loses pictures but the building still works.
void BuildingController::OnCreated() {
  for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
    engine::SceneObject* slot = Owner().Find(SlotName(age));
    engine::SpriteRenderer* sprite = slot != nullptr ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (sprite == nullptr) platform::LogWarning("BuildingController: \"" + Owner().Path() + "/" + SlotName(age) + "\" has no sprite");
    _buildingSprite[static_cast<std::size_t>(age)] = sprite;
  }
  engine::SceneObject* glow = Owner().Find("WonderEffect");
  _wonderEffect = glow != nullptr ? glow->GetComponentInChildren<engine::ParticleEffect>() : nullptr;
  if (_wonderEffect == nullptr) platform::LogWarning("BuildingController: \"" + Owner().Path() + "/WonderEffect\" has no particle effect");
  engine::SceneObject* badge = Owner().Find("LevelBadge");
  _levelBadge = badge != nullptr ? badge->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (_levelBadge == nullptr) platform::LogWarning("BuildingController: \"" + Owner().Path() + "/LevelBadge\" has no sprite");
  // The level may already be above 0 in a copied building, so visibility follows it here; the
  // picture itself is not chosen again.
  if (engine::SpriteRenderer* slot = AgeSlot(_ageIndex)) slot->SetVisible(_level > 0);
  ShowLevelBadge();
}

void BuildingController::SetLevelBadgeOn(bool isOn) {
  _isLevelBadgeOn = isOn;
  ShowLevelBadge();
}

void BuildingController::ShowLevelBadge() {
  if (_levelBadge == nullptr) return;
  const bool shown = _isLevelBadgeOn && _level > 0;
  _levelBadge->SetVisible(shown);
  // Badge pictures start at level 1, so level 3 shows picture 2.
  if (shown) _levelBadge->ShowBankPicture(_level - 1);
}

// Null both for an age out of range and for a slot whose sprite was not found, so callers need a
// single test.
engine::SpriteRenderer* BuildingController::AgeSlot(int ageIndex) const {
  if (ageIndex < 0 || ageIndex >= Constants_Glyphora::_ageCount) return nullptr;
  return _buildingSprite[static_cast<std::size_t>(ageIndex)];
}

void BuildingController::SetLevelImmediate(int level) {
  _level = level;
  ShowLevelBadge();
  engine::SpriteRenderer* slot = AgeSlot(_ageIndex);
  if (slot == nullptr) return;
  if (level <= 0) {
    slot->SetVisible(false);
    return;
  }
  slot->SetVisible(true);
  // The bank holds one run of pictures per theme, each as long as the age's wonder level. With a
  // wonder level of 10, level 3 is picture 2 in theme 0 and picture 12 in theme 1.
  const int index = level - 1 + static_cast<int>(_theme) * Constants_Glyphora::WonderLevel(_ageIndex);
  slot->ShowBankPicture(index);
  DecodeNextLevelAhead(*slot, index, level);
}

// The pictures of the level a merge makes next are decoded ahead, so the frame that first shows
// them does not wait for their decoding.
void BuildingController::DecodeNextLevelAhead(const engine::SpriteRenderer& slot, int index, int level) const {
  // Nothing follows the wonder level, and the next index would already belong to another theme:
  // with 10 levels, level 10 of theme 0 is picture 9, and picture 10 is level 1 of theme 1.
  if (level >= Constants_Glyphora::WonderLevel(_ageIndex)) return;
  engine::Resources& resources = engine::Engine::Get().GetResources();
  const std::vector<const engine::Picture*>& pictures = slot.Bank();
  if (static_cast<std::size_t>(index + 1) < pictures.size()) resources.DecodeAhead(pictures[static_cast<std::size_t>(index + 1)]);
  if (_levelBadge == nullptr || !_isLevelBadgeOn) return;
  const std::vector<const engine::Picture*>& badges = _levelBadge->Bank();
  // The badge of a level sits at level - 1, so `level` itself is the index of the next one.
  if (static_cast<std::size_t>(level) < badges.size()) resources.DecodeAhead(badges[static_cast<std::size_t>(level)]);
}

void BuildingController::SetOnOffWonderEffect(bool isOn) {
  if (_wonderEffect == nullptr) return;
  if (isOn) {
    // Repeated calls leave a running glow alone instead of starting it over.
    if (!_wonderEffect->IsPlaying()) _wonderEffect->Play();
    return;
  }
  _wonderEffect->Clear();
  _wonderEffect->Stop();
}

void BuildingController::SetOnOffBlackhole(bool isOn) {
  if (isOn) {
    // The flag makes repeated calls harmless: UpdateWonderEffects asks again after each transfer,
    // and without it another hole would be requested every time.
    if (_isBlackhole) return;
    if (EffectManager* effects = EffectManager::GetSharedInstance()) {
      effects->PlayBlackhole(*this);
    } else {
      platform::LogWarning("BuildingController: no EffectManager for the black hole of \"" + Owner().Path() + "\"");
    }
    _isBlackhole = true;
    return;
  }
  if (!_isBlackhole) return;
  // The hole is found again by its name among the direct children, so that name must stay equal to
  // the one the effect's object carries.
  if (engine::SceneObject* hole = Owner().Child(kBlackholeName)) engine::Engine::Get().Destroy(*hole);
  _isBlackhole = false;
}

void BuildingController::SetOnOffPyramidEffect(bool isOn) {
  if (isOn) {
    if (_isPyramid) return;
    if (EffectManager* effects = EffectManager::GetSharedInstance()) {
      effects->PlayPyramid(*this);
    } else {
      platform::LogWarning("BuildingController: no EffectManager for the pyramid of \"" + Owner().Path() + "\"");
    }
    _isPyramid = true;
    return;
  }
  if (!_isPyramid) return;
  if (engine::SceneObject* pyramid = Owner().Child(kPyramidName)) engine::Engine::Get().Destroy(*pyramid);
  _isPyramid = false;
}

// All three effects are set on every call, at most one of them on, so a building that is no longer
// a wonder loses its effect here. `_ageIndex` must be a valid age, as it indexes the table
// directly.
void BuildingController::UpdateWonderEffects() {
  const bool isWonder = _level == Constants_Glyphora::WonderLevel(_ageIndex);
  const WonderEffect effect = Constants_Glyphora::_ageWonderEffect[static_cast<std::size_t>(_ageIndex)];
  SetOnOffWonderEffect(isWonder && effect == WonderEffect::Glow);
  SetOnOffBlackhole(isWonder && effect == WonderEffect::BlackHole);
  SetOnOffPyramidEffect(isWonder && effect == WonderEffect::Pyramid);
}

engine::SceneObject* BuildingController::CheckPyramid() const { return Owner().Child(kPyramidName); }

void BuildingController::SetBuildingColor(float r, float g, float b, float a) {
  if (engine::SpriteRenderer* slot = AgeSlot(_ageIndex)) slot->SetColor({r, g, b, a});
}

void BuildingController::SetPyramidDimmed(bool isDimmed) {
  engine::SceneObject* pyramid = CheckPyramid();
  if (pyramid == nullptr) return;
  std::vector<engine::ParticleEffect*> effects;
  pyramid->GetComponentsInChildren(effects);
  // Only the first kPyramidParticleCount effects are stopped or restarted; any further ones keep
  // their state.
  for (std::size_t i = 0; i < effects.size() && i < kPyramidParticleCount; ++i) {
    if (isDimmed) {
      effects[i]->Stop();
    } else {
      effects[i]->Play();
    }
  }
  const float shade = isDimmed ? 0.5f : 1.0f;
  if (auto* sprite = pyramid->GetComponentInChildren<engine::SpriteRenderer>()) sprite->SetColor({shade, shade, shade, 1});
}

void BuildingController::StartTransfer(engine::Vec3 target, bool merged, bool isMergeSilent) {
  StartRoutine(TransferRoutine(target, merged, isMergeSilent));
}

void BuildingController::StartPop() { StartRoutine(PopRoutine()); }

// Only moves the object: no routine runs, and level and effects stay as they are. The start
// position is set first because the tween is given just the target.
void BuildingController::StartSlide(engine::Vec3 from, engine::Vec3 to) {
  Owner().SetLocalPosition(from);
  engine::Engine::Get().Tweens().MoveLocal(Owner(), to, kMoveSeconds, engine::Ease::Linear);
}

// Both routines and tweens must be ended, since a tween goes on by itself once started. The scale
// is reset because a pop may be cut off anywhere up to 1.15. A transfer stopped during its wait
// does not reach ApplyLevel.
void BuildingController::StopAnimations() {
  StopAllRoutines();
  // Skipped when there is no current engine, whose scheduler would otherwise be asked for.
  if (engine::Engine::HasCurrent()) engine::Engine::Get().Tweens().KillTweensOf(Owner());
  Owner().SetLocalScale(1.0f);
}

// The old picture stays up while the building travels. ApplyLevel has to come before the effects
// and the points, because both read `_level` as the new level: a merge into level 4 pays for 3.
engine::Routine BuildingController::TransferRoutine(engine::Vec3 target, bool merged, bool isMergeSilent) {
  engine::Engine::Get().Tweens().MoveLocal(Owner(), target, kMoveSeconds, engine::Ease::Linear);
  co_await engine::WaitForSeconds(kSettleSeconds);
  ApplyLevel();
  UpdateWonderEffects();
  if (!merged) co_return;
  // The pop runs as a routine of its own, so the points and the sound start together with it.
  StartPop();
  // The points of the merge: the level before it times the points per level.
  if (MergePointsPopup* popup = MergePointsPopup::GetSharedInstance()) {
    popup->Show(Owner(), PlayBoardController::kMergePointsPerLevel * (_level - 1));
  }
  if (!isMergeSilent) PlayBoardController::Listener().PlaySimpleSound("Sounds/SFX/match");
}

// Only the growing is waited for; the routine ends while the tween back to normal size is still
// running.
engine::Routine BuildingController::PopRoutine() {
  engine::TweenScheduler& tweens = engine::Engine::Get().Tweens();
  tweens.Scale(Owner(), {kPopScale, kPopScale, kPopScale}, kPopSeconds, engine::Ease::OutQuad);
  co_await engine::WaitForSeconds(kPopSeconds);
  tweens.Scale(Owner(), engine::Vec3::One(), kPopSeconds, engine::Ease::InQuad);
}

}  // namespace glyphora
