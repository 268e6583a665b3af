#pragma once
// StateDump: the --dump-state JSON of a running engine: frame, time, scenes, game, settings,
// objects (with the fields their scripts publish), log, analytics and sdk.

#include <string>

namespace engine {
class Engine;
}

namespace app {

std::string DumpState(engine::Engine& engine);
// Writes atomically (a temporary file renamed into place); false when it cannot.
[[nodiscard]] bool WriteStateFile(engine::Engine& engine, const std::string& file);

}  // namespace app
