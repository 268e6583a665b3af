// Title to playable: from the title of a fresh run (nothing of the level decoded yet), the level
// is asked for as a press on its card asks, and frames run until the level is in with its tip
// showing. Reports the milliseconds of the whole way and, as a counter, the longest frame on it.
// Level to title: from a level in play, the title is asked for as the level's home button asks
// (a load at once, no loading bar), and frames run until the title is in and the level gone.
// Headless (every frame 1/60 s of game time), and in a window when there is a display (frames
// drawn and paced as the program does; bench/run gives these an Xvfb).
// Replay: from a level in play, the same level is asked for again as the failed screen's Replay
// asks, and frames run until the new one is in with its tip showing.
// Cycles: one headless run goes title -> level -> title 200 times, the four games in turn, and
// reports how far its resident set grew from the end of the first cycle to the end of the last
// (growth_MB): what a long session's loads leave behind.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include <unistd.h>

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

// Times one way between two screens, once per iteration: a fresh run of game `state.range(0)`
// standing at `from`, readied by `setUp` (which names what is missing, or gives null), then
// `ask` asks for the other screen and frames run until `arrived`. The whole way is the
// iteration's time; the longest frame on it over every iteration is a counter.
template <class SetUp, class Ask, class Arrived>
void TimeTheWay(benchmark::State& state, Display display, benchsupport::LevelRun::Start from,
                SetUp setUp, Ask ask, Arrived arrived, const char* neverArrived) {
  const int index = static_cast<int>(state.range(0));
  double longestFrame = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    benchsupport::LevelRun run(index, {640.0f, 360.0f}, from, display);
    if (!run.HasDisplay()) {
      state.SkipWithError("no window (run it under xvfb-run, as bench/run does)");
      return;
    }
    if (const char* missing = setUp(run)) {
      state.SkipWithError(missing);
      return;
    }
    state.ResumeTiming();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    ask(run);
    int frames = 0;
    while (frames < MAX_FRAMES && !arrived(run)) {
      const auto before = Clock::now();
      run.Step(1);
      ++frames;
      longestFrame = std::max(
          longestFrame, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    if (frames >= MAX_FRAMES) {
      state.SkipWithError(neverArrived);
      return;
    }
    state.counters["frames"] = frames;
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = longestFrame;
}

void TitleToPlayable(benchmark::State& state, Display display) {
  const int index = static_cast<int>(state.range(0));
  TimeTheWay(
      state, display, benchsupport::LevelRun::Start::AtTitle,
      [](benchsupport::LevelRun& run) -> const char* {
        run.Step(TITLE_FRAMES);
        return run.Controller() ? nullptr : "no game controller";
      },
      [index](benchsupport::LevelRun& run) {
        run.Controller()->gameLevel = index;
        run.Controller()->CreateLevel();
      },
      [](benchsupport::LevelRun& run) {
        return run.LevelPresent() && run.GetEngine().Scenes().FindActiveObject("TipsPanel");
      },
      "the level did not come up");
}

void BM_TitleToPlayable(benchmark::State& state) {
  TitleToPlayable(state, Display::Headless);
}

void BM_TitleToPlayableWindow(benchmark::State& state) {
  TitleToPlayable(state, Display::Window);
}

void LevelToTitle(benchmark::State& state, Display display) {
  TimeTheWay(
      state, display, benchsupport::LevelRun::Start::InPlay,
      [](benchsupport::LevelRun& run) -> const char* {
        if (!game::App::instance() || !game::App::instance()->sceneLoader() || !run.LevelPresent())
          return "the level is not in play";
        // A second of play first, so what the level shows has been drawn and uploaded.
        run.Step(60);
        return nullptr;
      },
      // As the level's home button asks.
      [](benchsupport::LevelRun&) { game::App::instance()->sceneLoader()->Load("UI"); },
      [](benchsupport::LevelRun& run) {
        return run.GetEngine().Scenes().FindSceneByName("UI") && !run.LevelPresent();
      },
      "the title did not come back");
}

void BM_LevelToTitle(benchmark::State& state) {
  LevelToTitle(state, Display::Headless);
}

void BM_LevelToTitleWindow(benchmark::State& state) {
  LevelToTitle(state, Display::Window);
}

// Every game, each way timed five times; headless three times over for a median, in a window
// once, since a window takes a while to open for every run.
void HeadlessRuns(benchmark::internal::Benchmark* b) {
  b->DenseRange(0, 3)
      ->UseManualTime()
      ->Iterations(5)
      ->Repetitions(3)
      ->ReportAggregatesOnly(false)
      ->Unit(benchmark::kMillisecond);
}

void WindowRuns(benchmark::internal::Benchmark* b) {
  b->DenseRange(0, 3)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}

void Replay(benchmark::State& state, Display display) {
  TimeTheWay(
      state, display, benchsupport::LevelRun::Start::InPlay,
      [](benchsupport::LevelRun& run) -> const char* {
        if (!run.Controller() || !run.LevelPresent())
          return "the level is not in play";
        run.Step(60);
        return nullptr;
      },
      // As UILevelFailed's Replay asks.
      [](benchsupport::LevelRun& run) { run.Controller()->CreateLevel(); },
      // The level that ended stays until its scene is replaced; the new one shows its tip.
      [](benchsupport::LevelRun& run) { return run.LevelPresent() && run.TipShowing(); },
      "the level did not come up again");
}

void BM_Replay(benchmark::State& state) {
  Replay(state, Display::Headless);
}

void BM_ReplayWindow(benchmark::State& state) {
  Replay(state, Display::Window);
}

constexpr int CYCLES = 200;

// The process's resident set in megabytes (10^6 bytes), from /proc/self/statm.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

void BM_TitleLevelCycles(benchmark::State& state) {
  for (auto _ : state) {
    benchsupport::LevelRun run(0, {640.0f, 360.0f}, benchsupport::LevelRun::Start::AtTitle);
    run.Step(TITLE_FRAMES);
    if (!run.Controller()) {
      state.SkipWithError("no game controller");
      return;
    }
    double afterFirst = 0.0;
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
      run.Controller()->gameLevel = cycle % 4;
      run.Controller()->CreateLevel();
      int frames = 0;
      for (; frames < MAX_FRAMES && !(run.LevelPresent() && run.TipShowing()); ++frames)
        run.Step(1);
      game::App::instance()->sceneLoader()->Load("UI");
      for (; frames < 2 * MAX_FRAMES &&
             !(run.GetEngine().Scenes().FindSceneByName("UI") && !run.LevelPresent());
           ++frames)
        run.Step(1);
      if (frames >= 2 * MAX_FRAMES) {
        state.SkipWithError("a cycle did not come back to the title");
        return;
      }
      if (cycle == 0)
        afterFirst = ResidentMb();
    }
    state.counters["growth_MB"] = ResidentMb() - afterFirst;
    state.counters["first_MB"] = afterFirst;
  }
}

BENCHMARK(BM_TitleToPlayable)->Apply(HeadlessRuns);
BENCHMARK(BM_TitleToPlayableWindow)->Apply(WindowRuns);
BENCHMARK(BM_LevelToTitle)->Apply(HeadlessRuns);
BENCHMARK(BM_LevelToTitleWindow)->Apply(WindowRuns);
BENCHMARK(BM_Replay)->Apply(HeadlessRuns);
BENCHMARK(BM_ReplayWindow)->Apply(WindowRuns);
BENCHMARK(BM_TitleLevelCycles)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
