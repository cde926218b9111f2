#pragma once
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}
namespace platform {
class Clipboard;
class GamesService;
}  // namespace platform

namespace glyphora {

// Registers every game component type by its layout name and the scenes built in code.
void RegisterGameComponents(engine::Engine& engine);
// Plays games with the bot through the real play scene; the process exit code.
int RunGameAutoplay(engine::Engine& engine, int games, std::ostream& out);
// The analytics events sent so far, as a JSON array.
std::string GameEventsJson(engine::Engine& engine);
// Gives the settings and transfer code panels the games service and the clipboard (none: both
// forgotten); a transfer code's identity is offered through the game manager's restore.
void SetPanelServices(platform::GamesService* games, platform::Clipboard* clipboard);

}  // namespace glyphora
