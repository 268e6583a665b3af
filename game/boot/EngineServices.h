#pragma once
// EngineServices: the engine services every run of the game stands on (the settings store and the
// files of the data directory, the assets, the device profile, the state-dump sections, the game
// controller's hooks into the ads, analytics and the review), provided in one place for the
// program, the tests and the benchmarks alike.

#include <filesystem>

namespace engine {
class Device;
class Engine;
}  // namespace engine

namespace game {

// The settings store's file in the data directory (SQLite adds its -wal and -shm beside it).
inline constexpr const char* SETTINGS_FILE = "settings.db";

// Provides the services over `dataDir` (which must exist) and the assets under `assetsDir`; returns
// the device profile for the caller to fill in.
engine::Device& ProvideEngineServices(engine::Engine& engine, const std::filesystem::path& dataDir,
                                      const std::filesystem::path& assetsDir);

}  // namespace game
