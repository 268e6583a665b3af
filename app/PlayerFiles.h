#pragma once
// PlayerFiles: the files a player names on the command line (--record, --dump-state,
// --screenshot, --log) and a script's dumps may go anywhere but onto the game's own files in its
// data directory: the settings store with its journals and the copies of a damaged one, the
// analytics events, the catalogue caches. Writing over one of those would lose the best scores.

#include <filesystem>
#include <string>

#include "engine/io/ProtectedFiles.h"

namespace app {

// The game's own files in `dataDir`.
engine::ProtectedFiles GameOwnFiles(const std::filesystem::path& dataDir);

}  // namespace app
