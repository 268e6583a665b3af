// One headless frame of each indoor level in play: the basketball court with its thrown balls,
// physics and areas, and the gym with its sinking arms, as the game runs them, screens included.
// Every timed frame is a frame of play: a play that fails is started again outside the timing
// (the restarts are counted), and the trainee gets a press now and then, outside the timing, to
// keep lifting. Reports the median and 99th-percentile frame (p50_us, p99_us).

#include <benchmark/benchmark.h>

#include "../support/FrameTimes.h"
#include "../support/LevelRun.h"
#include "game/muscle/Level3.h"
#include "game/muscle/Level3Player.h"
#include "game/shell/Game.h"

namespace {

constexpr engine::Vec2 CENTRE{640.0f, 360.0f};

// The trainee's arms are past the lower mark: time for a lift.
bool ArmsLow(const benchsupport::LevelRun& run) {
  const game::Game* g = run.Controller();
  const game::Level3* level = g ? g->level3.Get() : nullptr;
  const game::Level3Player* player = level ? level->m_player.Get() : nullptr;
  return player && player->HandAngle() > game::Level3Player::LOWER_MARK + 5.0f;
}

void BM_CourtFrame(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  benchsupport::LevelRun run(index, CENTRE);
  if (!run.InPlay()) {
    state.SkipWithError("the level did not start");
    return;
  }
  benchsupport::FrameTimes frames;
  int restarts = 0;
  for (auto _ : state) {
    frames.Time([&run] { run.Step(1); });
    if (!run.InPlay() || (index == 3 && ArmsLow(run))) {
      state.PauseTiming();
      if (run.InPlay()) {
        run.Tap(CENTRE);
      } else {
        run.Restart();
        ++restarts;
        if (!run.InPlay())
          state.SkipWithError("the level did not start again");
      }
      state.ResumeTiming();
    }
  }
  frames.Report(state);
  state.counters["restarts"] = restarts;
  state.SetLabel(index == 2 ? "basketball" : "muscle training");
}

BENCHMARK(BM_CourtFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
