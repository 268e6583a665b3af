// Cold start: milliseconds from spawning the game's program to its first title frame (the frame
// is drawn, or headless stepped, and a state dump written right after it by the automation
// script), beside the bare SDL program opening the same window in the same run. Headless, and in
// a window when there is a display (bench/run gives these an Xvfb); in a window the bare program
// runs with SDL's accelerated renderer (what any SDL program gets, the reference) and with its
// software renderer (what the game picks on a machine without a GPU).
//
// The programs take turns run by run. Each benchmark reports the game's time (manual time over
// Iterations) and, as counters, the medians (p50_ms, bare_p50_ms and in a window
// bare_software_p50_ms), the game's ratio to the reference and the median time to the game's
// process end.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/ChildRun.h"

namespace {

constexpr int kRuns = 15;
constexpr double kTimeoutSeconds = 30.0;
constexpr const char* kMarker = "first-frame.json";

enum class Who { Game, Bare, BareSoftware };
enum class Mode { Headless, Window };

std::vector<std::string> ArgsFor(Who who, Mode mode, const benchsupport::ScratchFolder& folder) {
  std::vector<std::string> args;
  const std::string marker = (folder.Path() / kMarker).string();
  if (who != Who::Game) {
    if (mode == Mode::Headless)
      args.push_back("--headless");
    else
      args.insert(args.end(), {"--renderer", who == Who::Bare ? "gpu" : "software"});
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
  // Headless there is one bare program: the dummy driver has only the software renderer.
  std::vector<Who> who = {Who::Game, Who::Bare};
  if (mode == Mode::Window)
    who.push_back(Who::BareSoftware);
  std::vector<std::vector<std::string>> args;
  for (Who w : who)
    args.push_back(ArgsFor(w, mode, folder));
  const auto start = [&](std::size_t i) {
    return benchsupport::RunChild(who[i] == Who::Game ? BOSSDASH_PROGRAM : BOSSDASH_BARE_WINDOW,
                                  args[i], folder.Path(), kMarker, kTimeoutSeconds);
  };
  // One start of each outside the timing: the settings file is made and the page cache is warm,
  // so every timed run is the start a player makes on any day after the first.
  for (std::size_t i = 0; i < who.size(); ++i) {
    benchsupport::ChildResult warm = start(i);
    if (!warm.error.empty()) {
      state.SkipWithError(warm.error.c_str());
      return;
    }
  }
  // Milliseconds to the first frame, for each program in `who`.
  std::vector<std::vector<double>> firstFrame(who.size());
  std::vector<double> gameExit;
  for (auto _ : state) {
    // The programs take turns, so a change in the machine's load falls on all alike.
    for (std::size_t i = 0; i < who.size(); ++i) {
      const benchsupport::ChildResult run = start(i);
      if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
      }
      firstFrame[i].push_back(*run.markerMs);
      if (who[i] == Who::Game) {
        gameExit.push_back(run.exitMs);
        state.SetIterationTime(*run.markerMs / 1000.0);
      }
    }
  }
  const double gameMedian = benchsupport::Median(firstFrame[0]);
  const double bareMedian = benchsupport::Median(firstFrame[1]);
  state.counters["p50_ms"] = gameMedian;
  state.counters["bare_p50_ms"] = bareMedian;
  if (who.size() > 2)
    state.counters["bare_software_p50_ms"] = benchsupport::Median(firstFrame[2]);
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
