// One headless frame of each chase level in play: the street, obstacles, characters, physics and
// the level screens, as the game runs them. A play that fails is started again outside the timing.

#include <benchmark/benchmark.h>

#include "../support/LevelRun.h"

namespace {

void BM_ChaseFrame(benchmark::State& state) {
  // The press that closes the tip lands clear of the street's hiding places.
  benchsupport::LevelRun run(static_cast<int>(state.range(0)), {1100.0f, 560.0f});
  if (!run.InPlay()) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (auto _ : state) {
    run.Step(1);
    if (!run.InPlay()) {
      state.PauseTiming();
      run.Restart();
      state.ResumeTiming();
    }
  }
  state.SetLabel(state.range(0) == 0 ? "spy on" : "escape");
}

BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
