// Memory: the peak resident set of the game's program through a stretch of each mini-game (the
// card pressed on the title, the tip closed, 400 frames from the start) and of the title alone,
// beside the bare SDL program opening the same window. Headless, and in a window when there is a
// display (bench/run gives these an Xvfb); in a window the bare program runs with SDL's
// accelerated renderer (what any SDL program gets) and with its software renderer (what the game
// picks on a machine without a GPU). Reported as the counter peak_MB, the median of a few runs;
// the time is the run's length and means nothing here.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/ChildRun.h"

namespace {

// Runs per figure: a window's run lasts its 400 frames in real time, so it gets one.
constexpr int kHeadlessRuns = 3;
constexpr int kWindowRuns = 1;
constexpr double kTimeoutSeconds = 60.0;
// The frame the run quits at.
constexpr int kLastFrame = 400;
// -1 is the title alone.
constexpr int kTitle = -1;

enum class Mode { Headless, Window };

std::string Line(int at, const std::string& action, const std::string& rest = "") {
  return "{\"at\": " + std::to_string(at) + ", \"do\": \"" + action + "\"" + rest + "}\n";
}

// What a player does to reach game `index` from the title: press its card (the fourth is behind
// the right arrow) and, once the level is in, a press that closes its tip.
std::string ScriptFor(int index) {
  std::string script;
  if (index == 3)
    script += Line(10, "click", ", \"object\": \"ArrowRight\"");
  if (index >= 0) {
    const int press = index == 3 ? 50 : 10;
    script += Line(press, "click", ", \"object\": \"ButtonGame" + std::to_string(index) + "\"");
    // The chase levels' tip is closed clear of the street's hiding places.
    const std::string where = index <= 1 ? ", \"x\": 1100, \"y\": 560" : ", \"x\": 640, \"y\": 360";
    script += Line(press + 80, "tap", where);
  }
  script += Line(kLastFrame, "quit");
  return script;
}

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

void BM_GamePeakResident(benchmark::State& state, int index, Mode mode) {
  if (mode == Mode::Window && !benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  benchsupport::ScratchFolder folder("bossdash-bench-memory");
  const std::string script = (folder.Path() / "play.jsonl").string();
  std::ofstream(script) << ScriptFor(index);
  std::vector<std::string> args;
  if (mode == Mode::Headless)
    args.push_back("--headless");
  args.insert(args.end(), {"--data-dir", (folder.Path() / "data").string(), "--script", script});
  Report(state, BOSSDASH_PROGRAM, args);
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
  BENCHMARK_CAPTURE(BM_GamePeakResident, name, index, mode)              \
      ->Iterations(mode == Mode::Headless ? kHeadlessRuns : kWindowRuns) \
      ->Unit(benchmark::kMillisecond)

BOSSDASH_MEMORY(title_headless, kTitle, Mode::Headless);
BOSSDASH_MEMORY(spy_on_headless, 0, Mode::Headless);
BOSSDASH_MEMORY(escape_headless, 1, Mode::Headless);
BOSSDASH_MEMORY(basketball_headless, 2, Mode::Headless);
BOSSDASH_MEMORY(muscle_headless, 3, Mode::Headless);
BENCHMARK_CAPTURE(BM_BarePeakResident, bare_headless, Mode::Headless, "software")
    ->Iterations(kHeadlessRuns)
    ->Unit(benchmark::kMillisecond);
BOSSDASH_MEMORY(title_window, kTitle, Mode::Window);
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
