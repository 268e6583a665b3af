// One frame of each mini-game in play in a real window, with the GPU renderer and with SDL's
// software renderer: the frame stepped, drawn and presented, as the program runs it, paced at 60
// frames a second with the wait left out of the timing. Vsync is off for both, so the GPU
// renderer's present does not wait for the display inside the timing either: the figures are
// what a frame costs, not when the display takes it. The autoplayer keeps the level in play as
// bench_chase does. Reports the median and 99th-percentile frame (p50_us, p99_us) and the CPU
// time of the whole process per frame (cpu_us: a GL driver that draws in software does its work
// on threads of its own). Needs a display; bench/run gives it an Xvfb.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../support/ChildRun.h"
#include "../support/PlayRun.h"

namespace {

// Frames of play timed per game and renderer: eight seconds of play.
constexpr int kFrames = 480;

void BM_WindowFrame(benchmark::State& state, engine::RendererKind renderer) {
  if (!benchsupport::HaveDisplay()) {
    state.SkipWithError("no display (run it under xvfb-run, as bench/run does)");
    return;
  }
  // SDL reads its hints from the environment; the frame pacer then sleeps for both renderers.
  setenv("SDL_RENDER_VSYNC", "0", 1);
  const int game = static_cast<int>(state.range(0));
  benchsupport::BenchmarkPlay(state, game, renderer);
  static const char* const kNames[] = {"spy on", "escape", "basketball", "muscle training"};
  state.SetLabel(kNames[game]);
}

BENCHMARK_CAPTURE(BM_WindowFrame, gpu, engine::RendererKind::Gpu)
    ->DenseRange(0, 3)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowFrame, software, engine::RendererKind::Software)
    ->DenseRange(0, 3)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
