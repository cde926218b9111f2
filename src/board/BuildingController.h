#pragma once
#include <array>

#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class ParticleEffect;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace glyphora {

class TileController;

// One building object of the board's stock. It draws its level in the picture slot of its age
// ("Age<a>_Building": the age's normal pictures, then its winter pictures) and carries the
// wonder effects. It also owns the animations of its own moves, so they end with it.
class BuildingController final : public engine::ComponentOf<BuildingController> {
 public:
  BuildingController() = default;
  BuildingController(const BuildingController& other);

  // Stores the level and redraws at once: level 0 hides the age's slot, any other level shows
  // picture (level - 1) + theme x (level count of the age). Only the current age's slot changes.
  void SetLevelImmediate(int level);
  // Stores the level without redrawing; ApplyLevel redraws it.
  void SetLevel(int level) { _level = level; }
  void ApplyLevel() { SetLevelImmediate(_level); }
  int GetLevel() const { return _level; }

  // The numbered chip at the tile's front corner ("LevelBadge"), shown with every level above 0
  // while badges are on.
  void SetLevelBadgeOn(bool isOn);
  bool IsLevelBadgeOn() const { return _isLevelBadgeOn; }

  void SetOnOffWonderEffect(bool isOn);
  void SetOnOffBlackhole(bool isOn);
  void SetOnOffPyramidEffect(bool isOn);
  // Every effect off, or the one effect the age shows on its wonder when `level` is the wonder.
  void UpdateWonderEffects();
  // The attached "Pyramid" object, or null.
  engine::SceneObject* CheckPyramid() const;
  void SetBuildingColor(float r, float g, float b, float a);
  // The magic wand's marking of an attached pyramid: dimmed, its first two particle effects
  // stop and its sprite turns grey; restored, they play again and the sprite is white.
  void SetPyramidDimmed(bool isDimmed);

  void SetAge(int ageIndex) { _ageIndex = ageIndex; }
  int GetAge() const { return _ageIndex; }
  void SetTheme(Theme theme) { _theme = theme; }
  Theme GetTheme() const { return _theme; }
  void SetIsMerged(bool isMerge) { _isMerged = isMerge; }
  bool GetIsMerged() const { return _isMerged; }
  void SetTile(TileController* tile) { _tile = tile; }
  TileController* GetTile() const { return _tile; }
  void SetTargetTile(TileController* tile) { _targetTile = tile; }
  TileController* GetTargetTile() const { return _targetTile; }
  bool HasBlackhole() const { return _isBlackhole; }
  bool HasPyramid() const { return _isPyramid; }
  engine::SpriteRenderer* AgeSlot(int ageIndex) const;

  // Slides to `target` (local position) and then shows the level; a merge then pops.
  void StartTransfer(engine::Vec3 target, bool merged, bool isMergeSilent);
  // Grows to 1.15 and back to 1 in 0.1 s.
  void StartPop();
  // Slides from `from` to `to` (local positions) in the time of a move's slide; for the
  // buildings that align and undo move, so they glide instead of jumping.
  void StartSlide(engine::Vec3 from, engine::Vec3 to);
  // Stops its move and pop tweens and routines and stands at scale 1.
  void StopAnimations();

  void OnCreated() override;

 private:
  engine::Routine TransferRoutine(engine::Vec3 target, bool merged, bool isMergeSilent);
  engine::Routine PopRoutine();
  void ShowLevelBadge();
  void DecodeNextLevelAhead(const engine::SpriteRenderer& slot, int index, int level) const;

  std::array<engine::SpriteRenderer*, Constants_Glyphora::_ageCount> _buildingSprite{};
  int _ageIndex = 0;
  int _level = 0;
  bool _isMerged = false;
  TileController* _tile = nullptr;
  TileController* _targetTile = nullptr;
  engine::ParticleEffect* _wonderEffect = nullptr;
  engine::SpriteRenderer* _levelBadge = nullptr;
  bool _isLevelBadgeOn = true;
  bool _isBlackhole = false;
  bool _isPyramid = false;
  Theme _theme = Theme::Normal;
};

}  // namespace glyphora
