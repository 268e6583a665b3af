// One headless frame of each chase level in play: the street, obstacles, characters, physics and
// the level screens, as the game runs them. A play that fails is started again outside the timing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/GameServices.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

class ChaseRun {
 public:
  explicit ChaseRun(int gameIndex) : index(gameIndex) {
    std::random_device rd;
    dataDir = std::filesystem::temp_directory_path() / ("bossdash-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
    engine::Log::SetConsoleEnabled(false);
    engine = std::make_unique<engine::Engine>();
    game::ProvideGameServices(*engine, dataDir, BOSSDASH_ASSETS_DIR);
    engine->Add(std::make_unique<engine::AudioSystem>(*engine, engine::AudioOutput::Silent));
    game::RegisterGameScenes(engine->Scenes().Registry());
    engine->Scenes().LoadSceneNow("Boot");
    Step(2);
    Restart();
  }
  ~ChaseRun() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Loads the level afresh and closes its tip.
  void Restart() {
    game::Game* g = Controller();
    if (!g)
      return;
    g->gameLevel = index;
    g->CreateLevel();
    for (int i = 0; i < 600 && !LevelPresent(); ++i)
      Step(1);
    Step(2);
    engine->GetPointer().Press({1100.0f, 560.0f});
    Step(1);
    engine->GetPointer().Release({1100.0f, 560.0f});
    Step(1);
  }

  bool InPlay() {
    const game::Game* g = Controller();
    return g && !g->IsPause() && !g->isLeveEnd;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i)
      engine->Step(FRAME);
  }

 private:
  game::Game* Controller() {
    return game::App::instance() ? game::App::instance()->game() : nullptr;
  }
  bool LevelPresent() {
    const game::Game* g = Controller();
    return g && (index == 0 ? g->level.Get() != nullptr : g->level1.Get() != nullptr);
  }

  int index;
  std::filesystem::path dataDir;
  std::unique_ptr<engine::Engine> engine;
};

void BM_ChaseFrame(benchmark::State& state) {
  ChaseRun run(static_cast<int>(state.range(0)));
  if (!run.InPlay()) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (auto _ : state) {
    run.Step(1);
    if (!run.InPlay()) {
      state.PauseTiming();
      run.Restart();
      state.ResumeTiming();
    }
  }
  state.SetLabel(state.range(0) == 0 ? "spy on" : "escape");
}

BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
