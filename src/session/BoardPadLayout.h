#pragma once
#include <array>
#include <vector>

#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace glyphora {

class PlayBoardController;

// Where the board sits while the on-screen direction pad is shown: the pad must never cover a
// tile, so the board shrinks about its top tip (which keeps its place under the hint strip) until
// every tile keeps clear of the pad's circle. Without the pad the board is at full size. Where
// the player has dragged the pad so that even the smallest board does not clear it, the board
// takes the scale that leaves the pad the most room; one dragged onto the middle of the board,
// where no scale moves the tiles from under its centre, leaves the board at full size.
class BoardPadLayout {
 public:
  // A tile's outline in the world: its top surface and its front sides (a convex hexagon).
  using TileOutline = std::array<engine::Vec2, 6>;
  struct Circle {
    engine::Vec2 centre;
    float radius = 0;
  };
  // The smallest board the pad may ask for.
  static constexpr float kSmallestScale = 0.7f;
  // World units kept free between the pad's circle and the nearest tile.
  static constexpr float kMargin = 0.08f;
  // How deep a tile's picture reaches below its top surface (the visible side), world units.
  static constexpr float kTileSideDepth = 0.22f;

  // The largest scale in [kSmallestScale, 1] at which the tiles, scaled about `pivot`, keep
  // kMargin clear of `pad`; when no scale in that range does, the one at which the nearest tile
  // keeps farthest from the pad (the largest such scale on a tie, so 1 when the pad's centre
  // lies on a tile at every scale).
  static float ScaleClearOf(const std::vector<TileOutline>& tiles, engine::Vec2 pivot, const Circle& pad);
  // Distance from `point` to the convex `outline` (0 inside it).
  static float DistanceTo(const TileOutline& outline, engine::Vec2 point);

  // Lays the board out for `pad` (the pad object, also while it is hidden for a moment; null: the
  // player swipes and the board is at full size).
  static void Apply(const engine::SceneObject* pad);

 private:
  static std::vector<TileOutline> TileOutlines(const PlayBoardController& board);
  static Circle PadInWorld(const engine::SceneObject& pad);
};

}  // namespace glyphora
