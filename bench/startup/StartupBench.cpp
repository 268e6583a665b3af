// Cold start: milliseconds from spawning the game's program to its first title frame (the frame
// is drawn, or headless stepped, and a state dump written right after it by the automation
// script), beside the bare SDL program opening the same window in the same run. Headless, and in
// a window when there is a display (bench/run gives these an Xvfb).
//
// Each benchmark reports the median of its runs as its time (UseManualTime over Iterations) and
// the median time to the process's end as a counter.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/ChildRun.h"

namespace {

constexpr int kRuns = 10;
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

void BM_FirstFrame(benchmark::State& state, Who who, Mode mode) {
  if (mode == Mode::Window && !benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  const std::string program = who == Who::Game ? BOSSDASH_PROGRAM : BOSSDASH_BARE_WINDOW;
  benchsupport::ScratchFolder folder("bossdash-bench-start");
  const std::vector<std::string> args = ArgsFor(who, mode, folder);
  // One start outside the timing: the settings file is made and the page cache is warm, so every
  // timed run is the start a player makes on any day after the first.
  benchsupport::ChildResult warm =
      benchsupport::RunChild(program, args, folder.Path(), kMarker, kTimeoutSeconds);
  if (!warm.error.empty()) {
    state.SkipWithError(warm.error.c_str());
    return;
  }
  std::vector<double> toFrame;
  std::vector<double> toExit;
  for (auto _ : state) {
    benchsupport::ChildResult run =
        benchsupport::RunChild(program, args, folder.Path(), kMarker, kTimeoutSeconds);
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    toFrame.push_back(*run.markerMs);
    toExit.push_back(run.exitMs);
    state.SetIterationTime(*run.markerMs / 1000.0);
  }
  state.counters["p50_ms"] = benchsupport::Median(toFrame);
  state.counters["exit_p50_ms"] = benchsupport::Median(toExit);
}

BENCHMARK_CAPTURE(BM_FirstFrame, game_headless, Who::Game, Mode::Headless)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, bare_headless, Who::Bare, Mode::Headless)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, game_window, Who::Game, Mode::Window)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, bare_window, Who::Bare, Mode::Window)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace
