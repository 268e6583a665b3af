#pragma once
// DataDirectory: where a program keeps its persistent data when the command line names no folder.

#include <filesystem>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/<folderName> when that variable holds an absolute path, else
// $HOME/.local/share/<folderName> (the home folder from the user database when HOME is unset).
// `folderName` is the program's own short name, one plain folder name. The folder is not created
// here.
std::filesystem::path DefaultDataDirectory(std::string_view folderName);

}  // namespace engine
