#pragma once
#include <string>
#include <vector>

namespace glyphora {

class PlayBoardController;

// Checks the board between moves: every building of the stock is in exactly one of the idle
// pool and the lent list; tiles and the buildings on them point at each other; every lent
// building stands on a tile at a level of 1 or more; idle buildings are parked at level 0; the
// pool holds one building per free tile; neighbour links are mutual. Each violation is one line.
std::vector<std::string> CheckBoardInvariants(const PlayBoardController& board);

}  // namespace glyphora
