#include "session/BoardPadLayout.h"

#include <algorithm>
#include <cmath>

#include "board/PlayBoardController.h"
#include "board/TileController.h"
#include "engine/CanvasMapping.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "session/PlaySceneManager.h"

namespace glyphora {
namespace {

constexpr float kScaleStep = 0.01f;
constexpr float kRestCameraDepth = -10.0f;

float Cross(engine::Vec2 a, engine::Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(engine::Vec2 a, engine::Vec2 b) { return a.x * b.x + a.y * b.y; }

float DistanceToSegment(engine::Vec2 point, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float lengthSquared = Dot(ab, ab);
  const float t = lengthSquared > 0 ? std::clamp(Dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return (point - (a + ab * t)).Length();
}

engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

}  // namespace

float BoardPadLayout::DistanceTo(const TileOutline& outline, engine::Vec2 point) {
  bool inside = true;
  float nearest = INFINITY;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const engine::Vec2 a = outline[i];
    const engine::Vec2 b = outline[(i + 1) % outline.size()];
    // The outline runs counter-clockwise: a point right of any edge is outside.
    if (Cross(b - a, point - a) < 0) inside = false;
    nearest = std::min(nearest, DistanceToSegment(point, a, b));
  }
  return inside ? 0.0f : nearest;
}

float BoardPadLayout::ScaleClearOf(const std::vector<TileOutline>& tiles, engine::Vec2 pivot, const Circle& pad) {
  // How far the nearest tile keeps from the pad's circle and its margin (negative: it reaches in).
  const auto room = [&](float scale) {
    float nearest = INFINITY;
    for (const TileOutline& tile : tiles) {
      TileOutline scaled = tile;
      for (engine::Vec2& corner : scaled) corner = pivot + (corner - pivot) * scale;
      nearest = std::min(nearest, DistanceTo(scaled, pad.centre));
    }
    return nearest - (pad.radius + kMargin);
  };
  // The largest scale that clears the pad; where none does, the one that leaves it the most room
  // (full size where the pad's centre lies on a tile at every scale).
  float best = 1.0f;
  float bestRoom = -INFINITY;
  for (float scale = 1.0f; scale >= kSmallestScale - kScaleStep / 2; scale -= kScaleStep) {
    const float here = room(scale);
    if (here >= 0) return scale;
    if (here > bestRoom) {
      best = scale;
      bestRoom = here;
    }
  }
  return best;
}

std::vector<BoardPadLayout::TileOutline> BoardPadLayout::TileOutlines(const PlayBoardController& board) {
  std::vector<TileOutline> outlines;
  const int size = board.GetMapSize();
  const float halfWidth = PlayBoardController::_tileWidth / 2;
  const float halfHeight = PlayBoardController::_tileHeight / 2;
  const float boardX = board.Owner().WorldPosition().x;
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const TileController* tile = board.GetTile(row, column);
      if (tile == nullptr) continue;
      // Measured where the tile rests: an open age panel slides the tiles' anchor aside.
      const engine::SceneObject* anchor = tile->Owner().Parent();
      const float aside = anchor != nullptr ? anchor->WorldPosition().x - boardX : 0.0f;
      const engine::Vec2 at = Flat(tile->Owner().WorldPosition()) - engine::Vec2{aside, 0};
      const engine::Vec3 scale = tile->Owner().WorldScale();
      const float w = halfWidth * scale.x;
      const float h = halfHeight * scale.y;
      const float side = kTileSideDepth * scale.y;
      // Counter-clockwise from the top corner of the surface.
      outlines.push_back({at + engine::Vec2{0, h}, at + engine::Vec2{-w, 0}, at + engine::Vec2{-w, -side},
                          at + engine::Vec2{0, -h - side}, at + engine::Vec2{w, -side}, at + engine::Vec2{w, 0}});
    }
  }
  return outlines;
}

BoardPadLayout::Circle BoardPadLayout::PadInWorld(const engine::SceneObject& pad) {
  engine::Engine& engine = engine::Engine::Get();
  const engine::Vec2 screen = engine.ScreenSize();
  const engine::CanvasMapping mapping = engine::CanvasMapping::ForScreen(screen);
  // The board is laid out for the camera at rest, not for a wonder's zoom that may be running.
  engine::Camera camera = engine.MainCamera();
  camera.SetPosition({0, 0, kRestCameraDepth});
  if (const PlaySceneManager* session = PlaySceneManager::GetSharedInstance()) {
    camera.SetOrthographicSize(session->GetGameCameraSize());
  }
  const engine::Vec2 centre = Flat(camera.ScreenToWorld(mapping.ToScreen(pad.CanvasCenter()), screen));
  const engine::Vec2 size = pad.CanvasSize();
  const float radius = std::max(size.x, size.y) / 2 * mapping.scale / camera.PixelsPerUnit(screen.y);
  return {centre, radius};
}

void BoardPadLayout::Apply(const engine::SceneObject* pad) {
  PlayBoardController* board = PlayBoardController::GetSharedInstance();
  if (board == nullptr) return;
  engine::SceneObject& boardObject = board->Owner();
  // The board rests at its parent's origin at full size; the pad's room is measured from there.
  boardObject.SetLocalScale(engine::Vec3::One());
  boardObject.SetLocalPosition({0, 0, 0});
  if (pad == nullptr) return;
  const std::vector<TileOutline> tiles = TileOutlines(*board);
  if (tiles.empty()) return;
  engine::Vec2 top = tiles.front()[0];
  for (const TileOutline& tile : tiles) {
    if (tile[0].y > top.y) top = tile[0];
  }
  const float scale = ScaleClearOf(tiles, top, PadInWorld(*pad));
  if (scale >= 1.0f) return;
  // Scaled about the top tip: the tip stays where it was.
  const engine::Vec2 boardAt = Flat(boardObject.WorldPosition());
  const engine::Vec2 offset = (top - boardAt) * (1.0f - scale);
  boardObject.SetLocalScale({scale, scale, 1});
  boardObject.SetLocalPosition({offset.x, offset.y, 0});
}

}  // namespace glyphora
