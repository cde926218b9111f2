#pragma once
#include <functional>
#include <string>

namespace engine {
class Lifetime;
}

namespace glyphora {

// Asks with the scene's two-button dialog whether to start a new game in `ageIndex`. On yes it
// runs `closePanel`, starts the age in the play session and shows a score of 0. The answer is
// bound to `owner` (the asking panel) and dropped once it is gone; `who` names it in log lines.
void AskToStartAge(const engine::Lifetime& owner, const std::string& who, int ageIndex, std::function<void()> closePanel);

}  // namespace glyphora
