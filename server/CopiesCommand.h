#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace glyphora_server {

// The operator's command "copies": lists a player's kept copies or stores one again as the
// newest. Arguments after "copies": "list" or "restore", "--user NAME" (or the user's digest as
// the server's log shows it, "player-1a2b3c4d" or "glyphora/player-1a2b3c4d"), for restore
// "--id N", and optionally "--app-key K", "--data-dir DIR", "--db ADDRESS". Opens only a store
// that holds game data already. Answers the exit code.
class CopiesCommand {
 public:
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace glyphora_server
