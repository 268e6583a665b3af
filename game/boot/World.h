#pragma once
// World: one running game made from its options, the one way the program, the autoplayer, the
// benchmarks and the tests make it. It owns the engine and, when the options name none, the
// temporary data folder; it provides the game's services, the device profile, the sound, the
// phone SDKs' simulators, the platform's window and the per-world settings the options carry
// (the date-time's clock, a tester's catalogue server and rewarded placement), so that two worlds
// in one process never see each other's.

#include <filesystem>
#include <memory>
#include <string>

#include "game/boot/WorldOptions.h"

namespace engine {
class Engine;
class SdlWindow;
}  // namespace engine

namespace game {

class World {
 public:
  // Makes the world. A window the platform asks for that cannot be opened leaves the world
  // without one (WhyNoWindow says why); the caller decides whether to run on.
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The name of the scene every run starts with.
  static constexpr const char* FIRST_SCENE = "Boot";

  engine::Engine& Engine() { return *engine_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  const WorldOptions& Options() const { return options_; }
  // The window the world draws into; nullptr when it has none.
  engine::SdlWindow* Window() const { return window_; }
  const std::string& WhyNoWindow() const { return whyNoWindow_; }

  // Opens a window drawn by the world's renderer from now on (a headless run that starts taking
  // pictures, a benchmark in a real window); nullptr, with WhyNoWindow, when none opens.
  engine::SdlWindow* OpenWindow(const engine::WindowConfig& config);

  // Loads the start-up scene: from here on the game runs as the program runs it.
  void Start();

 private:
  WorldOptions options_;
  std::filesystem::path dataDir_;
  bool ownDataDir_ = false;
  std::unique_ptr<engine::Engine> engine_;
  engine::SdlWindow* window_ = nullptr;
  std::string whyNoWindow_;
};

}  // namespace game
