/*
 * Gives a board cell its look, its links to neighbouring cells and its link to a building, using
 * the picture switcher that OnCreated looks up once, so an age set before OnCreated changes no
 * picture.
 */
#include "board/TileController.h"

#include "board/BuildingController.h"
#include "board/SpriteRendererChangeController.h"
#include "engine/SceneObject.h"
#include "engine/components/SpriteRenderer.h"
#include "platform/Log.h"

namespace glyphora {

// Copies the component base alone; the members start from their null initialisers, so a clone
// never points at the template's neighbours or building, and it has no picture switcher until its
// own OnCreated runs.
TileController::TileController(const TileController& other) : ComponentOf(other) {}

void TileController::OnCreated() {
  _tileSprite = Owner().GetComponent<SpriteRendererChangeController>();
  if (_tileSprite == nullptr) platform::LogWarning("TileController: \"" + Owner().Path() + "\" has no SpriteRendererChangeController");
}

void TileController::SetAgeIndex(int ageIndex) {
  if (ageIndex < 0 || ageIndex >= Constants_Glyphora::_ageCount) return;
  if (_tileSprite != nullptr) _tileSprite->SetSprite(Constants_Glyphora::_ageTileLook[static_cast<std::size_t>(ageIndex)]);
}

// The building that stood here before is not told, so its own tile link stays as it was.
void TileController::SetBuilding(BuildingController* building, bool isSetPos) {
  _building = building;
  if (building == nullptr) return;
  building->SetTile(this);
  if (isSetPos) building->Owner().SetLocalPosition(Owner().LocalPosition());
}

void TileController::SetNearbyTile(Direction dir, TileController* tile) {
  const int index = static_cast<int>(dir);
  // None has the value 4, one past the last slot, so it ends here.
  if (index < 0 || index >= 4) return;
  _nearbyTile[static_cast<std::size_t>(index)] = tile;
}

TileController* TileController::GetNearbyTile(Direction dir) const {
  const int index = static_cast<int>(dir);
  if (index < 0 || index >= 4) return nullptr;
  return _nearbyTile[static_cast<std::size_t>(index)];
}

void TileController::SetTileColor(float r, float g, float b, float a) {
  if (auto* sprite = Owner().GetComponent<engine::SpriteRenderer>()) sprite->SetColor({r, g, b, a});
}

}  // namespace glyphora
