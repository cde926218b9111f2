/*
 * Replays the slide-and-merge rules on a plain vector of levels and picks a move from the outcome.
 * Simulate reads each row or column through CellOf, so that position 0 is the edge the buildings
 * move towards and one loop serves all four directions. Choose runs Simulate once per direction
 * and compares the points. Nothing is kept between calls.
 */
#include "session/AutoplayBot.h"

namespace glyphora {
namespace {

constexpr int kMergePointsPerLevel = 5;

// The cell index of position `step` (0 = front) of line `line` for a move in `dir`.
int CellOf(int size, Direction dir, int line, int step) {
  int row = 0;
  int column = 0;
  switch (dir) {
    case Direction::Upper: row = line; column = size - 1 - step; break;
    case Direction::Lower: row = line; column = step; break;
    case Direction::Left: row = step; column = line; break;
    case Direction::Right: row = size - 1 - step; column = line; break;
    case Direction::None: break;
  }
  return row * size + column;
}

}  // namespace

SimulatedMove AutoplayBot::Simulate(const std::vector<int>& levels, int size, Direction dir, int wonderLevel) {
  SimulatedMove result;
  result.levels = levels;
  // CellOf gives cell 0 for every step of None, so the unchanged copy is returned before any line
  // is read.
  if (dir == Direction::None) return result;
  std::vector<int> cells(static_cast<std::size_t>(size));
  std::vector<int> line(static_cast<std::size_t>(size));
  std::vector<bool> merged(static_cast<std::size_t>(size));
  for (int l = 0; l < size; ++l) {
    for (int s = 0; s < size; ++s) {
      cells[static_cast<std::size_t>(s)] = CellOf(size, dir, l, s);
      line[static_cast<std::size_t>(s)] = levels[static_cast<std::size_t>(cells[static_cast<std::size_t>(s)])];
      merged[static_cast<std::size_t>(s)] = false;
    }
    for (int from = 0; from < size; ++from) {
      int level = line[static_cast<std::size_t>(from)];
      if (level == 0) continue;
      bool isMerged = false;
      int at = from;
      while (at > 0) {
        const auto next = static_cast<std::size_t>(at - 1);
        if (line[next] == 0) {
          at -= 1;
          result.moved = true;
          continue;
        }
        if (level != line[next] || level >= wonderLevel || isMerged || merged[next]) break;
        result.mergePoints += kMergePointsPerLevel * level;
        ++result.merges;
        result.moved = true;
        level += 1;
        isMerged = true;
        line[next] = 0;
        at -= 1;
      }
      if (at == from) continue;
      line[static_cast<std::size_t>(from)] = 0;
      line[static_cast<std::size_t>(at)] = level;
      merged[static_cast<std::size_t>(at)] = isMerged;
    }
    for (int s = 0; s < size; ++s) {
      result.levels[static_cast<std::size_t>(cells[static_cast<std::size_t>(s)])] = line[static_cast<std::size_t>(s)];
    }
  }
  return result;
}

Direction AutoplayBot::Choose(const std::vector<int>& levels, int size, int wonderLevel) {
  Direction best = Direction::None;
  int bestPoints = 0;
  Direction firstMoving = Direction::None;
  for (Direction dir : kPreferredOrder) {
    const SimulatedMove move = Simulate(levels, size, dir, wonderLevel);
    if (!move.moved) continue;
    if (firstMoving == Direction::None) firstMoving = dir;
    // Strictly greater, so on equal points the earlier direction in kPreferredOrder wins; a move
    // that only slides earns 0 and is left to firstMoving.
    if (move.mergePoints > bestPoints) {
      bestPoints = move.mergePoints;
      best = dir;
    }
  }
  if (best != Direction::None) return best;
  return firstMoving != Direction::None ? firstMoving : Direction::Upper;
}

}  // namespace glyphora
