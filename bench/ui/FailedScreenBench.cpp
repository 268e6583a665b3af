// The failed screen beside play: one headless frame of the muscle training level with its failed
// screen up (the interface layout walks the whole panel every frame), and one frame of the same
// level in play, in the same run, so the two can be compared as a ratio.

#include <benchmark/benchmark.h>

#include "../support/LevelRun.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/muscle/Level3.h"
#include "game/muscle/Level3Player.h"
#include "game/shell/Game.h"

namespace {

constexpr int MUSCLE = 3;
constexpr engine::Vec2 CENTRE{640.0f, 360.0f};
// The level fails within seconds without presses; the screen follows a second or two later.
constexpr int MAX_FRAMES_TO_SCREEN = 60 * 30;

bool ArmsLow(const benchsupport::LevelRun& run) {
  const game::Game* g = run.Controller();
  const game::Level3* level = g ? g->level3.Get() : nullptr;
  const game::Level3Player* player = level ? level->m_player.Get() : nullptr;
  return player && player->HandAngle() > game::Level3Player::LOWER_MARK + 5.0f;
}

bool FailedScreenShown(benchsupport::LevelRun& run) {
  return run.GetEngine().Scenes().FindActiveObject("LevelFailedPanel") != nullptr;
}

void BM_FailedScreenFrame(benchmark::State& state) {
  benchsupport::LevelRun run(MUSCLE, CENTRE);
  for (int i = 0; i < MAX_FRAMES_TO_SCREEN && !FailedScreenShown(run); ++i)
    run.Step(1);
  if (!FailedScreenShown(run)) {
    state.SkipWithError("the failed screen did not come up");
    return;
  }
  for (auto _ : state)
    run.Step(1);
}

void BM_InPlayFrame(benchmark::State& state) {
  benchsupport::LevelRun run(MUSCLE, CENTRE);
  if (!run.InPlay()) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (auto _ : state) {
    run.Step(1);
    if (!run.InPlay() || ArmsLow(run)) {
      state.PauseTiming();
      if (run.InPlay()) {
        run.Tap(CENTRE);
      } else {
        run.Restart();
      }
      state.ResumeTiming();
    }
  }
}

// Repeated, for a median that a passing spike of the machine's load does not decide.
BENCHMARK(BM_FailedScreenFrame)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InPlayFrame)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace
