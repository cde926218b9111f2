#pragma once
#include <iosfwd>

namespace engine {
class Engine;
}

namespace glyphora {

// Plays `games` games with the autoplay bot through the real board and the session's turn
// routine: the first in the stored age, then one age after another. It uses the play scene
// that is loaded, or builds one (BuildPlayScene). After every move it checks the board's
// invariants and the move itself against the bot's own copy of the rules; the first violation
// is printed and gives 1. Prints games, moves, best score and the highest level per age; 0
// when every game ran clean. The record in the engine's preference store is played on.
int RunAutoplay(engine::Engine& engine, int games, std::ostream& out);

}  // namespace glyphora
