// One headless frame of each chase level in play: the street, obstacles, characters, physics and
// the level screens, as the game runs them, with the autoplayer hiding, jumping and changing lane
// as a good player does. Only frames of play are timed; reports the median and 99th-percentile
// frame (p50_us, p99_us).

#include <benchmark/benchmark.h>

#include "../support/PlayRun.h"

namespace {

void BM_ChaseFrame(benchmark::State& state) {
  benchsupport::BenchmarkPlay(state, static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "spy on" : "escape");
}

BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
