#pragma once
// DataDirectory: where the game keeps its persistent data when the command line names no folder.

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/bossdash when that variable holds an absolute path, else
// $HOME/.local/share/bossdash (the home folder from the user database when HOME is unset). The
// folder is not created here.
std::filesystem::path DefaultDataDirectory();

}  // namespace engine
