#pragma once
#include <array>

#include "data/Constants_Glyphora.h"
#include "engine/Component.h"

namespace glyphora {

class BuildingController;
class SpriteRendererChangeController;

// One cell of the board: its picture switcher, its four neighbours and the building on it.
// The board owns the links; a copy (a new tile cloned from the template) starts unlinked.
class TileController final : public engine::ComponentOf<TileController> {
 public:
  TileController() = default;
  TileController(const TileController& other);

  // Shows the tile look of an age: 0 for ages 0-2, 1 for 3-4, 2 for 5, 3 for 6, 4 for 7.
  void SetAgeIndex(int ageIndex);
  // Puts `building` on this tile (null only empties it). With isSetPos the building jumps to
  // the tile's local position; the two anchors share one scale, so it lands on the tile.
  void SetBuilding(BuildingController* building, bool isSetPos);
  BuildingController* GetBuilding() const { return _building; }
  // A direction outside Upper ... Lower is ignored.
  void SetNearbyTile(Direction dir, TileController* tile);
  TileController* GetNearbyTile(Direction dir) const;
  void SetTileColor(float r, float g, float b, float a);

  SpriteRendererChangeController* GetTileSprite() const { return _tileSprite; }

  void OnCreated() override;

 private:
  SpriteRendererChangeController* _tileSprite = nullptr;
  std::array<TileController*, 4> _nearbyTile{};
  BuildingController* _building = nullptr;
};

}  // namespace glyphora
