// One headless frame of each chase level in play: the street, obstacles, characters, physics and
// the level screens, as the game runs them, with the autoplayer hiding, jumping and changing lane
// as a good player does. Only frames of play are timed; reports the median and 99th-percentile
// frame (p50_us, p99_us), without drawing (game logic only) and drawn.

#include <benchmark/benchmark.h>

#include "../support/PlayRun.h"

namespace {

void BM_ChaseFrame(benchmark::State& state) {
  benchsupport::BenchmarkPlay(state, static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "spy on" : "escape");
}

// The same frames drawn as well, by SDL's software renderer into a hidden window (as a headless
// run with screenshots draws them): the cost of a frame a player sees.
void BM_ChaseFrameDrawn(benchmark::State& state) {
  benchsupport::BenchmarkPlay(state, static_cast<int>(state.range(0)), std::nullopt, true);
  state.SetLabel(state.range(0) == 0 ? "spy on" : "escape");
}

BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChaseFrameDrawn)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
