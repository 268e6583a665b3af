#pragma once
// PlayRun: one mini-game played headless by the autoplayer as a good player plays it (the game
// as the program runs it, simulated phone screens included), for benchmarks that time frames of
// play. The player's own thinking and every frame that is not play (the title, tips, the failed
// screen and ads between attempts, which the autoplayer goes through to play again) stay outside
// the timing.

#include <benchmark/benchmark.h>

#include <memory>

namespace autoplay {
class Autoplayer;
class HeadlessGame;
}  // namespace autoplay

namespace benchsupport {

class PlayRun {
 public:
  // Starts game `gameIndex` (0 to 3) from the title with the autoplayer's seed `seed`.
  explicit PlayRun(int gameIndex, unsigned seed = 7);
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

 private:
  std::unique_ptr<autoplay::HeadlessGame> game_;
  std::unique_ptr<autoplay::Autoplayer> player_;
};

// The benchmark of game `gameIndex` in play: each iteration is one frame of play, timed alone
// (manual time); reports the median and 99th-percentile frame (p50_us, p99_us) and the levels
// the autoplayer entered (attempts).
void BenchmarkPlay(benchmark::State& state, int gameIndex);

}  // namespace benchsupport
