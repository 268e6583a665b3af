#pragma once
// HeadlessGame: the whole game running headless as the program runs it with --headless (start-up
// scene, the desktop simulators of the phone services, silent sound, a clock that moves with the
// frames), over a data folder of its own that goes with it unless one is given.

#include <cstdint>
#include <filesystem>

#include "game/boot/World.h"

namespace engine {
class Engine;
}

namespace autoplay {

class HeadlessGame {
 public:
  // `dataDir` empty: a fresh temporary folder, removed at the end.
  HeadlessGame(std::uint64_t seed, const std::filesystem::path& assetsDir,
               std::filesystem::path dataDir = {});
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  engine::Engine& Engine() { return world_.Engine(); }
  game::World& World() { return world_; }
  // Draws every frame into a hidden software window from now on, for screenshots (slower).
  [[nodiscard]] bool EnablePictures();
  [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& file);
  void Step(double seconds);

 private:
  static game::WorldOptions Options(std::uint64_t seed, const std::filesystem::path& assetsDir,
                                    std::filesystem::path dataDir);

  game::World world_;
};

}  // namespace autoplay
