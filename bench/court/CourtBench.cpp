// One headless frame of each indoor level in play: the basketball court with its thrown balls,
// physics and areas, and the gym with its sinking arms, as the game runs them, screens included.
// Reports nanoseconds per frame. A play that fails is started again outside the timing; the
// trainee gets a press now and then, outside the timing, to keep lifting.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/muscle/Level3.h"
#include "game/muscle/Level3Player.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/GameServices.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr engine::Vec2 CENTRE{640.0f, 360.0f};

class CourtRun {
 public:
  explicit CourtRun(int gameIndex) : index(gameIndex) {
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
  ~CourtRun() {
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
    Tap();
  }

  void Tap() {
    engine->GetPointer().Press(CENTRE);
    Step(1);
    engine->GetPointer().Release(CENTRE);
    Step(1);
  }

  // The trainee's arms are past the lower mark: time for a lift.
  bool ArmsLow() {
    const game::Game* g = Controller();
    const game::Level3* level = g ? g->level3.Get() : nullptr;
    const game::Level3Player* player = level ? level->m_player.Get() : nullptr;
    return player && player->HandAngle() > game::Level3Player::LOWER_MARK + 5.0f;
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
    return g && (index == 2 ? g->level2.Get() != nullptr : g->level3.Get() != nullptr);
  }

  int index;
  std::filesystem::path dataDir;
  std::unique_ptr<engine::Engine> engine;
};

void BM_CourtFrame(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  CourtRun run(index);
  if (!run.InPlay()) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (auto _ : state) {
    run.Step(1);
    if (!run.InPlay() || (index == 3 && run.ArmsLow())) {
      state.PauseTiming();
      if (run.InPlay()) {
        run.Tap();
      } else {
        run.Restart();
      }
      state.ResumeTiming();
    }
  }
  state.SetLabel(index == 2 ? "basketball" : "muscle training");
}

BENCHMARK(BM_CourtFrame)->Arg(2)->Arg(3)->Unit(benchmark::kNanosecond);

}  // namespace
