#pragma once
// LevelRun: one mini-game loaded and in play, headless, as the game runs it (start-up scene, the
// level's scene and screens), for benchmarks that time its frames. The world's temporary data
// folder holds its settings and goes with it.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Vec.h"

namespace engine {
class FramePacer;
}

namespace game {
class Game;
class World;
}  // namespace game

namespace benchsupport {

class LevelRun {
 public:
  // Where the run stands once it is made: the level in play, or the title showing.
  enum class Start { InPlay, AtTitle };
  // Headless, every frame 1/60 s; or in a window of the game's size, drawn and paced as the
  // program paces it (needs a display).
  enum class Display { Headless, Window };
  // Starts game `gameIndex`; `tipPress` is where the press that closes its tip lands.
  LevelRun(int gameIndex, engine::Vec2 tipPress, Start start = Start::InPlay,
           Display display = Display::Headless);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // Loads the level afresh, waits for its tip and closes it.
  void Restart();
  // A press and a release at `at`, a frame each.
  void Tap(engine::Vec2 at);
  // The level runs: not paused, not ended.
  bool InPlay() const;
  void Step(int frames);
  game::Game* Controller() const;
  // The level's scene is loaded (its tip may still hold it paused); its tip shows.
  bool LevelPresent() const;
  bool TipShowing() const;
  engine::Engine& GetEngine();
  // False when a window was asked for and none could be opened.
  bool HasDisplay() const { return display_ == Display::Headless || pacer_ != nullptr; }

 private:
  int index_;
  engine::Vec2 tipPress_;
  Display display_;
  std::unique_ptr<game::World> world_;
  // The window's frame pacing; null headless.
  std::unique_ptr<engine::FramePacer> pacer_;
};

}  // namespace benchsupport
