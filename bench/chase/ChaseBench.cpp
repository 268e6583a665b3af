// One headless frame of each chase level in play: the street, obstacles, characters, physics and
// the level screens, as the game runs them. Every timed frame is a frame of play (not paused, not
// ended); a play that fails is started again outside the timing, and the restarts are counted.
// Reports the median and 99th-percentile frame (p50_us, p99_us).

#include <benchmark/benchmark.h>

#include "../support/FrameTimes.h"
#include "../support/LevelRun.h"

namespace {

void BM_ChaseFrame(benchmark::State& state) {
  // The press that closes the tip lands clear of the street's hiding places.
  benchsupport::LevelRun run(static_cast<int>(state.range(0)), {1100.0f, 560.0f});
  if (!run.InPlay()) {
    state.SkipWithError("the level did not start");
    return;
  }
  benchsupport::FrameTimes frames;
  int restarts = 0;
  for (auto _ : state) {
    frames.Time([&run] { run.Step(1); });
    if (!run.InPlay()) {
      state.PauseTiming();
      run.Restart();
      ++restarts;
      if (!run.InPlay())
        state.SkipWithError("the level did not start again");
      state.ResumeTiming();
    }
  }
  frames.Report(state);
  state.counters["restarts"] = restarts;
  state.SetLabel(state.range(0) == 0 ? "spy on" : "escape");
}

BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
