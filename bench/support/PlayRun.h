#pragma once
// PlayRun: one mini-game played by the autoplayer as a good player plays it (the game as the
// program runs it, simulated phone screens included), for benchmarks that time frames of play:
// headless, or drawn into a real window with a given renderer and paced at 60 frames a second
// as the program paces it. The player's own thinking and every frame that is not play (the title,
// tips, the failed screen and ads between attempts, which the autoplayer goes through to play
// again) stay outside the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "engine/render/sdl/RendererChoice.h"

namespace autoplay {
class Autoplayer;
class HeadlessGame;
}  // namespace autoplay

namespace engine {
class FramePacer;
}

namespace benchsupport {

class PlayRun {
 public:
  // Starts game `gameIndex` (0 to 3) from the title with the autoplayer's seed `seed`; in a
  // window drawn by `windowRenderer` when one is given (needs a display). Headless, frames are
  // not drawn unless `drawHeadless`: then SDL's software renderer draws each into a hidden
  // window, as a headless run that takes screenshots does.
  explicit PlayRun(int gameIndex, unsigned seed = 7,
                   std::optional<engine::RendererKind> windowRenderer = std::nullopt,
                   bool drawHeadless = false);
  ~PlayRun();
  PlayRun(const PlayRun&) = delete;
  PlayRun& operator=(const PlayRun&) = delete;

  // Plays, untimed, until the coming frame is one of play; false when that does not happen
  // within a few minutes of game time.
  bool ReachPlay();
  // Steps the coming frame, which ReachPlay has made one of play, and gives its microseconds.
  double TimedFrame();
  // Levels entered so far (1 for a play that never failed).
  int Attempts() const;
  // False when a window was asked for and none could be opened.
  bool HasDisplay() const { return !windowAsked_ || pacer_ != nullptr || drawnHeadless_; }
  // Whether the window draws with SDL's software renderer.
  bool SoftwareRenderer() const { return software_; }

 private:
  void Step();

  std::unique_ptr<autoplay::HeadlessGame> game_;
  std::unique_ptr<autoplay::Autoplayer> player_;
  bool windowAsked_ = false;
  bool software_ = false;
  // Headless frames are drawn into a hidden software window.
  bool drawnHeadless_ = false;
  // The window's frame pacing; null headless.
  std::unique_ptr<engine::FramePacer> pacer_;
};

// The benchmark of game `gameIndex` in play (headless, drawn or not as `drawHeadless` says, or in
// a window drawn by `windowRenderer`): each iteration is one frame of play, timed alone (manual
// time); reports the median and 99th-percentile frame (p50_us, p99_us), the process's CPU time
// per frame, every thread's (cpu_us), and the levels the autoplayer entered (attempts).
void BenchmarkPlay(benchmark::State& state, int gameIndex,
                   std::optional<engine::RendererKind> windowRenderer = std::nullopt,
                   bool drawHeadless = false);

}  // namespace benchsupport
