#pragma once
#include <array>
#include <vector>

#include "data/Constants_Glyphora.h"

namespace glyphora {

// What one move would do to a board of levels (row-major, 0 = empty), by the game's rules.
struct SimulatedMove {
  bool moved = false;
  int merges = 0;
  int mergePoints = 0;
  std::vector<int> levels;  // the board after the move, before any new building
};

// The autoplay player: it prefers the move that earns the most merge points and otherwise
// takes the first move that changes anything, in a fixed order. Its own copy of the move rules
// also lets the autoplay check every move the real board makes.
class AutoplayBot {
 public:
  static constexpr std::array<Direction, 4> kPreferredOrder{Direction::Lower, Direction::Left, Direction::Right,
                                                            Direction::Upper};

  static SimulatedMove Simulate(const std::vector<int>& levels, int size, Direction dir, int wonderLevel);
  // Upper when no move changes the board (the turn then ends the game).
  static Direction Choose(const std::vector<int>& levels, int size, int wonderLevel);
};

}  // namespace glyphora
