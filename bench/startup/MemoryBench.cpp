// Memory: the peak resident set of the game through ten replays of each mini-game (played from
// the title by the autoplayer, which lets go a few seconds into each attempt so the level fails
// by itself and is replayed), and of the game's program at its title alone, beside the bare SDL
// program opening the same window. Headless, and in a window when there is a display (bench/run
// gives these an Xvfb): there the game draws with SDL's software renderer, the one it picks on a
// machine without a GPU, and the bare program is run with that renderer and with the
// accelerated one. Reported as the counter peak_MB, the median of a few runs; the time is the
// run's length and means nothing here.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/ChildRun.h"

namespace {

// Runs per figure: a window's replays take a while, so it gets one.
constexpr int kHeadlessRuns = 3;
constexpr int kWindowRuns = 1;
constexpr double kTimeoutSeconds = 300.0;
// The frame the title's run quits at.
constexpr int kLastFrame = 400;
// Replays after the first attempt, and the seconds of each attempt's play.
constexpr const char* kReplays = "10";
constexpr const char* kAttemptSeconds = "3";

enum class Mode { Headless, Window };

void Report(benchmark::State& state, const std::string& program,
            const std::vector<std::string>& args) {
  std::vector<double> peaks;
  for (auto _ : state) {
    benchsupport::ChildResult run = benchsupport::RunChild(program, args, {}, "", kTimeoutSeconds);
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    peaks.push_back(run.peakResidentMb);
  }
  state.counters["peak_MB"] = benchsupport::Median(peaks);
}

void BM_TitlePeakResident(benchmark::State& state, Mode mode) {
  if (mode == Mode::Window && !benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  benchsupport::ScratchFolder folder("bossdash-bench-memory");
  const std::string script = (folder.Path() / "title.jsonl").string();
  std::ofstream(script) << "{\"at\": " << kLastFrame << ", \"do\": \"quit\"}\n";
  std::vector<std::string> args;
  if (mode == Mode::Headless)
    args.push_back("--headless");
  args.insert(args.end(), {"--data-dir", (folder.Path() / "data").string(), "--script", script});
  Report(state, BOSSDASH_PROGRAM, args);
}

void BM_ReplaysPeakResident(benchmark::State& state, int index, Mode mode) {
  if (mode == Mode::Window && !benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  benchsupport::ScratchFolder folder("bossdash-bench-memory");
  std::vector<std::string> args = {"--game",
                                   std::to_string(index),
                                   "--replays",
                                   kReplays,
                                   "--attempt-seconds",
                                   kAttemptSeconds,
                                   "--minutes",
                                   "20",
                                   "--data-dir",
                                   (folder.Path() / "data").string(),
                                   "--assets",
                                   BOSSDASH_ASSETS_DIR};
  if (mode == Mode::Window)
    args.insert(args.end(), {"--window", "software"});
  Report(state, BOSSDASH_AUTOPLAY, args);
}

// `renderer` is the bare program's --renderer in a window.
void BM_BarePeakResident(benchmark::State& state, Mode mode, const char* renderer) {
  if (mode == Mode::Window && !benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  std::vector<std::string> args;
  if (mode == Mode::Headless)
    args.push_back("--headless");
  else
    args.insert(args.end(), {"--renderer", renderer});
  // A second of frames: long enough for the window system's buffers to be in use.
  args.insert(args.end(), {"--frames", "60"});
  Report(state, BOSSDASH_BARE_WINDOW, args);
}

#define BOSSDASH_MEMORY(name, index, mode)                               \
  BENCHMARK_CAPTURE(BM_ReplaysPeakResident, name, index, mode)           \
      ->Iterations(mode == Mode::Headless ? kHeadlessRuns : kWindowRuns) \
      ->Unit(benchmark::kMillisecond)

BENCHMARK_CAPTURE(BM_TitlePeakResident, title_headless, Mode::Headless)
    ->Iterations(kHeadlessRuns)
    ->Unit(benchmark::kMillisecond);
BOSSDASH_MEMORY(spy_on_headless, 0, Mode::Headless);
BOSSDASH_MEMORY(escape_headless, 1, Mode::Headless);
BOSSDASH_MEMORY(basketball_headless, 2, Mode::Headless);
BOSSDASH_MEMORY(muscle_headless, 3, Mode::Headless);
BENCHMARK_CAPTURE(BM_BarePeakResident, bare_headless, Mode::Headless, "software")
    ->Iterations(kHeadlessRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TitlePeakResident, title_window, Mode::Window)
    ->Iterations(kWindowRuns)
    ->Unit(benchmark::kMillisecond);
BOSSDASH_MEMORY(spy_on_window, 0, Mode::Window);
BOSSDASH_MEMORY(escape_window, 1, Mode::Window);
BOSSDASH_MEMORY(basketball_window, 2, Mode::Window);
BOSSDASH_MEMORY(muscle_window, 3, Mode::Window);
BENCHMARK_CAPTURE(BM_BarePeakResident, bare_window, Mode::Window, "gpu")
    ->Iterations(kWindowRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarePeakResident, bare_software_window, Mode::Window, "software")
    ->Iterations(kWindowRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace
