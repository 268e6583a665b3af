// Cold start: milliseconds from spawning the game's program to its first title frame (the frame
// is drawn, or headless stepped, and a state dump written right after it by the automation
// script), beside the bare SDL program opening the same window in the same run. Headless, and in
// a window when there is a display (bench/run gives these an Xvfb). In a window the reference is
// the bare program with the renderer the game picks on its own (SDL's software renderer on a
// machine without a GPU, as under Xvfb); a second pair holds the game made to draw with SDL's
// accelerated renderer against the bare program with that one.
//
// The programs take turns run by run. Each benchmark reports the game's time (manual time over
// Iterations) and, as counters, the medians (p50_ms and bare_p50_ms; in a window also
// gpu_p50_ms and bare_gpu_p50_ms), the game's ratio to its reference and the median time to the
// game's process end.
//
// At rest: the CPU time per frame of the game's program sitting at its title in a window (no
// video, nothing moving, the debug overlay off) beside the bare program presenting frames with
// the same renderer, both paced at 60 frames a second. Each is run for a short and for a long
// stretch and the difference divided by the frames between, so the start costs nothing here.
// Counters cpu_us and bare_cpu_us (medians) and their ratio.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/ChildRun.h"

namespace {

constexpr int kRuns = 15;
constexpr double kTimeoutSeconds = 30.0;
constexpr const char* kMarker = "first-frame.json";

enum class Who { Game, Bare, GameGpu, BareGpu };
enum class Mode { Headless, Window };

std::vector<std::string> ArgsFor(Who who, Mode mode, const benchsupport::ScratchFolder& folder) {
  std::vector<std::string> args;
  const std::string marker = (folder.Path() / kMarker).string();
  if (who == Who::Bare || who == Who::BareGpu) {
    if (mode == Mode::Headless)
      args.push_back("--headless");
    else
      args.insert(args.end(), {"--renderer", who == Who::BareGpu ? "gpu" : "software"});
    args.insert(args.end(), {"--marker", marker});
    return args;
  }
  const std::string script = (folder.Path() / "first-frame.jsonl").string();
  std::ofstream(script) << "{\"at\": 1, \"do\": \"dump\", \"file\": \"" << marker << "\"}\n"
                        << "{\"at\": 1, \"do\": \"quit\"}\n";
  if (mode == Mode::Headless)
    args.push_back("--headless");
  if (who == Who::GameGpu)
    args.insert(args.end(), {"--renderer", "gpu"});
  args.insert(args.end(), {"--data-dir", (folder.Path() / "data").string(), "--script", script});
  return args;
}

bool IsGame(Who who) {
  return who == Who::Game || who == Who::GameGpu;
}

void BM_FirstFrame(benchmark::State& state, Mode mode) {
  if (mode == Mode::Window && !benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  benchsupport::ScratchFolder folder("bossdash-bench-start");
  // Headless there is one pair: the dummy driver has only the software renderer.
  std::vector<Who> who = {Who::Game, Who::Bare};
  if (mode == Mode::Window)
    who.insert(who.end(), {Who::GameGpu, Who::BareGpu});
  std::vector<std::vector<std::string>> args;
  for (Who w : who)
    args.push_back(ArgsFor(w, mode, folder));
  const auto start = [&](std::size_t i) {
    return benchsupport::RunChild(IsGame(who[i]) ? BOSSDASH_PROGRAM : BOSSDASH_BARE_WINDOW, args[i],
                                  folder.Path(), kMarker, kTimeoutSeconds);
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
  if (who.size() > 2) {
    state.counters["gpu_p50_ms"] = benchsupport::Median(firstFrame[2]);
    state.counters["bare_gpu_p50_ms"] = benchsupport::Median(firstFrame[3]);
  }
  state.counters["ratio"] = bareMedian > 0 ? gameMedian / bareMedian : 0.0;
  state.counters["exit_p50_ms"] = benchsupport::Median(gameExit);
}

// Frames of the short and the long stretch at rest, and the runs of each.
constexpr int kRestShort = 60;
constexpr int kRestLong = 360;
constexpr int kRestRuns = 3;

// CPU milliseconds of one run of `who` at rest for `frames` frames; negative on failure (the
// reason in `error`).
double RestCpuMs(Who who, int frames, const benchsupport::ScratchFolder& folder,
                 std::string& error) {
  std::vector<std::string> args;
  if (IsGame(who)) {
    const std::string script = (folder.Path() / "rest.jsonl").string();
    std::ofstream(script) << "{\"at\": " << frames << ", \"do\": \"quit\"}\n";
    args = {"--data-dir", (folder.Path() / "data").string(), "--script", script};
  } else {
    args = {"--renderer", "software", "--frames", std::to_string(frames)};
  }
  const benchsupport::ChildResult run = benchsupport::RunChild(
      IsGame(who) ? BOSSDASH_PROGRAM : BOSSDASH_BARE_WINDOW, args, {}, "", kTimeoutSeconds);
  error = run.error;
  return run.error.empty() ? run.cpuMs : -1.0;
}

void BM_AtRest(benchmark::State& state) {
  if (!benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  benchsupport::ScratchFolder folder("bossdash-bench-rest");
  std::string error;
  // The first start makes the settings file, as a player's first day does.
  if (RestCpuMs(Who::Game, 1, folder, error) < 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> game, bare;
  for (auto _ : state) {
    for (Who who : {Who::Game, Who::Bare}) {
      const double shortRun = RestCpuMs(who, kRestShort, folder, error);
      const double longRun = shortRun < 0 ? -1.0 : RestCpuMs(who, kRestLong, folder, error);
      if (longRun < 0) {
        state.SkipWithError(error.c_str());
        return;
      }
      const double perFrameUs = (longRun - shortRun) * 1000.0 / (kRestLong - kRestShort);
      (who == Who::Game ? game : bare).push_back(perFrameUs);
    }
  }
  const double gameMedian = benchsupport::Median(game);
  const double bareMedian = benchsupport::Median(bare);
  state.counters["cpu_us"] = gameMedian;
  state.counters["bare_cpu_us"] = bareMedian;
  state.counters["ratio"] = bareMedian > 0 ? gameMedian / bareMedian : 0.0;
}

BENCHMARK_CAPTURE(BM_FirstFrame, headless, Mode::Headless)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, window, Mode::Window)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtRest)->Iterations(kRestRuns)->Unit(benchmark::kMillisecond);

}  // namespace
