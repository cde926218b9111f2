#pragma once
#include <filesystem>

namespace platform {

// Where the game keeps its files by default: $XDG_DATA_HOME/glyphora when that is an absolute
// path, otherwise ~/.local/share/glyphora (the home folder from $HOME or the user database).
// Not created here.
std::filesystem::path DataFolder();

}  // namespace platform
