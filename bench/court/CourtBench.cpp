// One headless frame of each indoor level in play: the basketball court with its thrown balls,
// physics and areas, and the gym with its sinking arms, as the game runs them, screens included,
// with the autoplayer batting the balls away and lifting as a good player does. Only frames of
// play are timed; reports the median and 99th-percentile frame (p50_us, p99_us), without drawing
// (game logic only) and drawn.

#include <benchmark/benchmark.h>

#include "../support/PlayRun.h"

namespace {

void BM_CourtFrame(benchmark::State& state) {
  benchsupport::BenchmarkPlay(state, static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 2 ? "basketball" : "muscle training");
}

// The same frames drawn as well, by SDL's software renderer into a hidden window (as a headless
// run with screenshots draws them): the cost of a frame a player sees.
void BM_CourtFrameDrawn(benchmark::State& state) {
  benchsupport::BenchmarkPlay(state, static_cast<int>(state.range(0)), std::nullopt, true);
  state.SetLabel(state.range(0) == 2 ? "basketball" : "muscle training");
}

BENCHMARK(BM_CourtFrame)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CourtFrameDrawn)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
