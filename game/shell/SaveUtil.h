#pragma once
// SaveUtil: counters in the settings store, and the store of the running game for code that has no
// script of its own to reach it through.

#include <string>

namespace engine {
class SettingsStore;
}

namespace game {

class SaveUtil {
 public:
  // Adds `increment` to the integer under `key` (0 when missing). False when the store did not
  // take it (as SettingsStore::SetInt says) or there is no store.
  [[nodiscard]] static bool SetInt(const std::string& key, int increment);
  // The settings store of the running game; nullptr before the start-up scene is up.
  static engine::SettingsStore* Store();
};

}  // namespace game
