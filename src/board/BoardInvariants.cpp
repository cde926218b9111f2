/*
 * Compares the board's separate records of its buildings and reports where they disagree.
 * CheckStock looks at the idle pool, the lent list and the objects under the building anchor;
 * CheckTiles walks the grid and matches what stands there against the lent list and the pool's
 * size. Both only read the board and append to one shared list, so a single wrong building can
 * give several lines, and an empty result means that no check failed.
 */
#include "board/BoardInvariants.h"

#include <algorithm>
#include <map>

#include "board/BuildingController.h"
#include "board/PlayBoardController.h"
#include "board/TileController.h"
#include "engine/SceneObject.h"

namespace glyphora {
namespace {

std::string TileName(int row, int column) { return "(" + std::to_string(row) + ", " + std::to_string(column) + ")"; }

// Counts how often each building appears across both lists. The map's size is the number of
// different buildings, so a duplicate does not hide a missing one: on a 4 x 4 board, 16 entries
// with one building listed twice give a size of 15.
void CheckStock(const PlayBoardController& board, std::vector<std::string>& out) {
  std::map<const BuildingController*, int> seen;
  for (const BuildingController* b : board.GetBuildingPool()) ++seen[b];
  for (const BuildingController* b : board.GetLentBuildings()) ++seen[b];
  const int size = board.GetMapSize();
  if (static_cast<int>(seen.size()) != size * size) {
    out.push_back("the stock holds " + std::to_string(seen.size()) + " buildings, not " + std::to_string(size * size));
  }
  for (const auto& [building, count] : seen) {
    if (count != 1) out.push_back("building \"" + building->Owner().Name() + "\" is listed " + std::to_string(count) + " times");
  }
  if (const engine::SceneObject* anchor = board.GetBuildingAnchor()) {
    for (const auto& child : anchor->Children()) {
      const BuildingController* b = child->GetComponent<BuildingController>();
      // Children already waiting to be destroyed are passed over, as they may have left both lists
      // while still hanging under the anchor.
      if (b != nullptr && !child->IsDestroyPending() && seen.find(b) == seen.end()) {
        out.push_back("building \"" + child->Name() + "\" is in neither list");
      }
    }
  }
  for (const BuildingController* b : board.GetBuildingPool()) {
    if (b->GetLevel() != 0) out.push_back("idle building \"" + b->Owner().Name() + "\" has level " + std::to_string(b->GetLevel()));
    if (b->Owner().LocalPosition() != PlayBoardController::_parkingPosition) {
      out.push_back("idle building \"" + b->Owner().Name() + "\" is not parked");
    }
  }
}

void CheckTiles(const PlayBoardController& board, std::vector<std::string>& out) {
  const int size = board.GetMapSize();
  const auto& lent = board.GetLentBuildings();
  // Counts the tiles each building stands on, filled during the walk and compared with the lent
  // list afterwards.
  std::map<const BuildingController*, int> standing;
  int freeTiles = 0;
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const TileController* tile = board.GetTile(row, column);
      if (tile == nullptr) {
        out.push_back("tile " + TileName(row, column) + " is missing");
        // A missing tile is not counted as free, so it can also upset the pool comparison at the
        // end.
        continue;
      }
      for (int d = 0; d < 4; ++d) {
        const auto dir = static_cast<Direction>(d);
        const TileController* next = tile->GetNearbyTile(dir);
        // No neighbour at all is accepted, as at the board's edge; only an existing link must lead
        // back.
        if (next != nullptr && next->GetNearbyTile(OppositeDirection(dir)) != tile) {
          out.push_back("tile " + TileName(row, column) + " and its neighbour " + std::to_string(d) + " are not linked back");
        }
      }
      const BuildingController* b = tile->GetBuilding();
      if (b == nullptr) {
        ++freeTiles;
        continue;
      }
      ++standing[b];
      if (b->GetTile() != tile) out.push_back("the building on " + TileName(row, column) + " names another tile");
      if (b->GetLevel() <= 0) out.push_back("the building on " + TileName(row, column) + " has level " + std::to_string(b->GetLevel()));
      if (std::find(lent.begin(), lent.end(), b) == lent.end()) out.push_back("the building on " + TileName(row, column) + " is not lent");
    }
  }
  for (const BuildingController* b : lent) {
    const auto it = standing.find(b);
    const int count = it == standing.end() ? 0 : it->second;
    // 0 means lent but on no tile, 2 or more means that several tiles claim the same building.
    if (count != 1) out.push_back("lent building \"" + b->Owner().Name() + "\" stands on " + std::to_string(count) + " tiles");
  }
  // With 5 buildings on a full 4 x 4 grid, 11 tiles are free and the pool must hold 11.
  if (static_cast<int>(board.GetBuildingPool().size()) != freeTiles) {
    out.push_back("the pool holds " + std::to_string(board.GetBuildingPool().size()) + " buildings for " + std::to_string(freeTiles) +
                  " free tiles");
  }
}

}  // namespace

std::vector<std::string> CheckBoardInvariants(const PlayBoardController& board) {
  std::vector<std::string> violations;
  CheckStock(board, violations);
  CheckTiles(board, violations);
  return violations;
}

}  // namespace glyphora
