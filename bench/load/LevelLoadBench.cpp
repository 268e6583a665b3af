// Title to playable: from the title of a fresh run (nothing of the level decoded yet), the level
// is asked for as a press on its card asks, and frames run until the level is in with its tip
// showing. Reports the milliseconds of the whole way and, as a counter, the longest frame on it.
// Level to title: from a level in play, the title is asked for as the level's home button asks
// (a load at once, no loading bar), and frames run until the title is in and the level gone.
// Headless (every frame 1/60 s of game time), and in a window when there is a display (frames
// drawn and paced as the program does; bench/run gives these an Xvfb).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "../support/LevelRun.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"

namespace {

constexpr int MAX_FRAMES = 600;
// Frames the title runs before the press: the time a player looks at it.
constexpr int TITLE_FRAMES = 30;

using Display = benchsupport::LevelRun::Display;

void TitleToPlayable(benchmark::State& state, Display display) {
  const int index = static_cast<int>(state.range(0));
  double longestFrame = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    benchsupport::LevelRun run(index, {640.0f, 360.0f}, benchsupport::LevelRun::Start::AtTitle,
                               display);
    if (!run.HasDisplay()) {
      state.SkipWithError("no window (run it under xvfb-run, as bench/run does)");
      return;
    }
    run.Step(TITLE_FRAMES);
    game::Game* g = run.Controller();
    if (!g) {
      state.SkipWithError("no game controller");
      return;
    }
    state.ResumeTiming();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    g->gameLevel = index;
    g->CreateLevel();
    int frames = 0;
    while (frames < MAX_FRAMES && !(run.LevelPresent() && run.GetEngine().Scenes().FindActiveObject(
                                                              "TipsPanel") != nullptr)) {
      const auto before = Clock::now();
      run.Step(1);
      ++frames;
      longestFrame = std::max(
          longestFrame, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    if (frames >= MAX_FRAMES) {
      state.SkipWithError("the level did not come up");
      return;
    }
    state.counters["frames"] = frames;
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = longestFrame;
}

void BM_TitleToPlayable(benchmark::State& state) {
  TitleToPlayable(state, Display::Headless);
}

void BM_TitleToPlayableWindow(benchmark::State& state) {
  TitleToPlayable(state, Display::Window);
}

void LevelToTitle(benchmark::State& state, Display display) {
  const int index = static_cast<int>(state.range(0));
  double longestFrame = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    benchsupport::LevelRun run(index, {640.0f, 360.0f}, benchsupport::LevelRun::Start::InPlay,
                               display);
    if (!run.HasDisplay()) {
      state.SkipWithError("no window (run it under xvfb-run, as bench/run does)");
      return;
    }
    game::SceneLoader* loader =
        game::App::instance() ? game::App::instance()->sceneLoader() : nullptr;
    if (!loader || !run.LevelPresent()) {
      state.SkipWithError("the level is not in play");
      return;
    }
    // A second of play first, so what the level shows has been drawn and uploaded.
    run.Step(60);
    state.ResumeTiming();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    loader->Load("UI");
    engine::SceneManager& scenes = run.GetEngine().Scenes();
    int frames = 0;
    while (frames < MAX_FRAMES && (!scenes.FindSceneByName("UI") || run.LevelPresent())) {
      const auto before = Clock::now();
      run.Step(1);
      ++frames;
      longestFrame = std::max(
          longestFrame, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    if (frames >= MAX_FRAMES) {
      state.SkipWithError("the title did not come back");
      return;
    }
    state.counters["frames"] = frames;
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = longestFrame;
}

void BM_LevelToTitle(benchmark::State& state) {
  LevelToTitle(state, Display::Headless);
}

void BM_LevelToTitleWindow(benchmark::State& state) {
  LevelToTitle(state, Display::Window);
}

BENCHMARK(BM_TitleToPlayable)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond);
// A window takes a while to open for every run: fewer runs.
BENCHMARK(BM_TitleToPlayableWindow)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LevelToTitle)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelToTitleWindow)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
