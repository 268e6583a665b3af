// Cold start: milliseconds from spawning the game's program to its first title frame (the frame
// is drawn, or headless stepped, and a state dump written right after it by the automation
// script), beside the bare SDL program opening the same window in the same run. Headless, and in
// a window when there is a display (bench/run gives these an Xvfb).
//
// The game and the bare program take turns run by run. Each benchmark reports the game's time
// (manual time over Iterations) and, as counters, the medians of both (p50_ms, bare_p50_ms),
// their ratio and the median time to the game's process end.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/ChildRun.h"

namespace {

constexpr int kRuns = 15;
constexpr double kTimeoutSeconds = 30.0;
constexpr const char* kMarker = "first-frame.json";

enum class Who { Game, Bare };
enum class Mode { Headless, Window };

std::vector<std::string> ArgsFor(Who who, Mode mode, const benchsupport::ScratchFolder& folder) {
  std::vector<std::string> args;
  const std::string marker = (folder.Path() / kMarker).string();
  if (who == Who::Bare) {
    if (mode == Mode::Headless)
      args.push_back("--headless");
    args.insert(args.end(), {"--marker", marker});
    return args;
  }
  const std::string script = (folder.Path() / "first-frame.jsonl").string();
  std::ofstream(script) << "{\"at\": 1, \"do\": \"dump\", \"file\": \"" << marker << "\"}\n"
                        << "{\"at\": 1, \"do\": \"quit\"}\n";
  if (mode == Mode::Headless)
    args.push_back("--headless");
  args.insert(args.end(), {"--data-dir", (folder.Path() / "data").string(), "--script", script});
  return args;
}

void BM_FirstFrame(benchmark::State& state, Mode mode) {
  if (mode == Mode::Window && !benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  benchsupport::ScratchFolder folder("bossdash-bench-start");
  const std::vector<std::string> gameArgs = ArgsFor(Who::Game, mode, folder);
  const std::vector<std::string> bareArgs = ArgsFor(Who::Bare, mode, folder);
  const auto start = [&](Who who) {
    return benchsupport::RunChild(who == Who::Game ? BOSSDASH_PROGRAM : BOSSDASH_BARE_WINDOW,
                                  who == Who::Game ? gameArgs : bareArgs, folder.Path(), kMarker,
                                  kTimeoutSeconds);
  };
  // One start of each outside the timing: the settings file is made and the page cache is warm,
  // so every timed run is the start a player makes on any day after the first.
  for (Who who : {Who::Game, Who::Bare}) {
    benchsupport::ChildResult warm = start(who);
    if (!warm.error.empty()) {
      state.SkipWithError(warm.error.c_str());
      return;
    }
  }
  std::vector<double> game;
  std::vector<double> bare;
  std::vector<double> gameExit;
  for (auto _ : state) {
    // The two programs take turns, so a change in the machine's load falls on both alike.
    benchsupport::ChildResult ours = start(Who::Game);
    benchsupport::ChildResult theirs = start(Who::Bare);
    for (const benchsupport::ChildResult* run : {&ours, &theirs}) {
      if (!run->error.empty()) {
        state.SkipWithError(run->error.c_str());
        return;
      }
    }
    game.push_back(*ours.markerMs);
    bare.push_back(*theirs.markerMs);
    gameExit.push_back(ours.exitMs);
    state.SetIterationTime(*ours.markerMs / 1000.0);
  }
  const double gameMedian = benchsupport::Median(game);
  const double bareMedian = benchsupport::Median(bare);
  state.counters["p50_ms"] = gameMedian;
  state.counters["bare_p50_ms"] = bareMedian;
  state.counters["ratio"] = bareMedian > 0 ? gameMedian / bareMedian : 0.0;
  state.counters["exit_p50_ms"] = benchsupport::Median(gameExit);
}

BENCHMARK_CAPTURE(BM_FirstFrame, headless, Mode::Headless)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, window, Mode::Window)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace
