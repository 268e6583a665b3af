#include "PlayRun.h"

#include <chrono>

#include "Autoplayer.h"
#include "FrameTimes.h"
#include "HeadlessGame.h"
#include "engine/core/Log.h"

namespace benchsupport {
namespace {

constexpr double FRAME = 1.0 / 60.0;
// Game time the autoplayer gets to come back into play: the failed screen, an ad and the tip
// take seconds, not minutes.
constexpr int MAX_UNTIMED_FRAMES = 60 * 120;

}  // namespace

PlayRun::PlayRun(int gameIndex, unsigned seed) {
  engine::Log::SetConsoleEnabled(false);
  game_ = std::make_unique<autoplay::HeadlessGame>(seed, BOSSDASH_ASSETS_DIR);
  player_ = std::make_unique<autoplay::Autoplayer>(
      game_->Engine(), autoplay::Options{.game = gameIndex, .seed = seed, .replay = true});
}

PlayRun::~PlayRun() = default;

bool PlayRun::ReachPlay() {
  for (int i = 0; i < MAX_UNTIMED_FRAMES; ++i) {
    // Act reads the state the coming frame starts from and queues the player's pointer for it.
    player_->Act();
    if (player_->GetTally().inPlay)
      return true;
    game_->Step(FRAME);
  }
  return false;
}

double PlayRun::TimedFrame() {
  const auto start = std::chrono::steady_clock::now();
  game_->Step(FRAME);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

int PlayRun::Attempts() const {
  return player_->GetTally().attempts;
}

void BenchmarkPlay(benchmark::State& state, int gameIndex) {
  PlayRun run(gameIndex);
  FrameTimes frames;
  for (auto _ : state) {
    if (!run.ReachPlay()) {
      state.SkipWithError("the autoplayer did not get the level into play");
      break;
    }
    const double micros = run.TimedFrame();
    frames.Add(micros);
    state.SetIterationTime(micros / 1e6);
  }
  frames.Report(state);
  state.counters["attempts"] = run.Attempts();
}

}  // namespace benchsupport
