#pragma once
// HeadlessGame: the whole game running headless as the program runs it with --headless (start-up
// scene, the desktop simulators of the phone services, silent sound, a clock that moves with the
// frames), over a data folder of its own that goes with it unless one is given.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {
class Engine;
}

namespace autoplay {

class HeadlessGame {
 public:
  // `dataDir` empty: a fresh temporary folder, removed at the end.
  HeadlessGame(std::uint64_t seed, const std::filesystem::path& assetsDir,
               std::filesystem::path dataDir = {});
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  engine::Engine& Engine() { return *engine_; }
  // Draws every frame into a hidden software window from now on, for screenshots (slower).
  bool EnablePictures();
  bool SaveScreenshot(const std::filesystem::path& file);
  void Step(double seconds);

 private:
  std::filesystem::path dataDir_;
  bool ownDataDir_ = false;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace autoplay
