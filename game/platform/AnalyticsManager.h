#pragma once
// AnalyticsManager: starts the analytics SDK and logs the game's named events ("game_" and the
// game index at every level start, "ad_" and a file name for presses on the cross-promotion).

#include <string>

namespace engine {
class Engine;
}

namespace game {

class AnalyticsManager {
 public:
  // Through the running game's engine (App); nothing happens when no game is running.
  static void Init();
  static void LogEvent(const std::string& eventName);
  // The same on a given engine.
  static void Init(engine::Engine& engine);
  static void LogEvent(engine::Engine& engine, const std::string& eventName);
};

}  // namespace game
