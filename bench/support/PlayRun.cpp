#include "PlayRun.h"

#include <chrono>
#include <ctime>

#include "Autoplayer.h"
#include "FrameTimes.h"
#include "HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FramePacer.h"
#include "engine/render/sdl/SdlWindow.h"

namespace benchsupport {
namespace {

constexpr double FRAME = 1.0 / 60.0;
// Game time the autoplayer gets to come back into play: the failed screen, an ad and the tip
// take seconds, not minutes.
constexpr int MAX_UNTIMED_FRAMES = 60 * 120;

double ProcessCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

}  // namespace

PlayRun::PlayRun(int gameIndex, unsigned seed, std::optional<engine::RendererKind> windowRenderer,
                 bool drawHeadless)
    : windowAsked_(windowRenderer.has_value() || drawHeadless) {
  engine::Log::SetConsoleEnabled(false);
  game_ = std::make_unique<autoplay::HeadlessGame>(seed, BOSSDASH_ASSETS_DIR);
  if (drawHeadless && !windowRenderer) {
    // No pacing: a headless run steps its frames one after another.
    drawnHeadless_ = game_->EnablePictures();
    software_ = drawnHeadless_;
  }
  if (windowRenderer) {
    // As the program opens its window: the game's size, and the renderer asked for. A window
    // on SDL's dummy driver is no display: the benchmark is skipped.
    const engine::SdlWindow* window =
        game_->World().OpenWindow({.width = 1280, .height = 720, .renderer = *windowRenderer});
    if (window && !window->UsesDummyDriver()) {
      software_ = window->UsesSoftwareRenderer();
      pacer_ = std::make_unique<engine::FramePacer>(window->Pacing());
    }
  }
  player_ = std::make_unique<autoplay::Autoplayer>(
      game_->Engine(), autoplay::Options{.game = gameIndex, .seed = seed, .replay = true});
}

PlayRun::~PlayRun() = default;

void PlayRun::Step() {
  // Game time moves a sixtieth of a second a frame either way, so the play is the same.
  if (pacer_)
    pacer_->Pace();
  game_->Step(FRAME);
}

bool PlayRun::ReachPlay() {
  for (int i = 0; i < MAX_UNTIMED_FRAMES; ++i) {
    // Act reads the state the coming frame starts from and queues the player's pointer for it.
    player_->Act();
    if (player_->GetTally().inPlay)
      return true;
    Step();
  }
  return false;
}

double PlayRun::TimedFrame() {
  // The wait for the frame's turn is not the frame's cost.
  if (pacer_)
    pacer_->Pace();
  const auto start = std::chrono::steady_clock::now();
  game_->Step(FRAME);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

int PlayRun::Attempts() const {
  return player_->GetTally().attempts;
}

void BenchmarkPlay(benchmark::State& state, int gameIndex,
                   std::optional<engine::RendererKind> windowRenderer, bool drawHeadless) {
  PlayRun run(gameIndex, 7, windowRenderer, drawHeadless);
  if (!run.HasDisplay()) {
    state.SkipWithError(windowRenderer ? "no window (run it under xvfb-run, as bench/run does)"
                                       : "no hidden software window to draw into");
    return;
  }
  FrameTimes frames;
  double cpuMicros = 0.0;
  long long timed = 0;
  for (auto _ : state) {
    if (!run.ReachPlay()) {
      state.SkipWithError("the autoplayer did not get the level into play");
      break;
    }
    // The process's clock counts the threads a renderer starts to draw the frame, too.
    const double cpuBefore = ProcessCpuMicros();
    const double micros = run.TimedFrame();
    cpuMicros += ProcessCpuMicros() - cpuBefore;
    ++timed;
    frames.Add(micros);
    state.SetIterationTime(micros / 1e6);
  }
  frames.Report(state);
  state.counters["cpu_us"] = timed > 0 ? cpuMicros / static_cast<double>(timed) : 0.0;
  state.counters["attempts"] = run.Attempts();
  if (windowRenderer)
    state.counters["software"] = run.SoftwareRenderer() ? 1 : 0;
}

}  // namespace benchsupport
