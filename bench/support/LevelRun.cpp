#include "LevelRun.h"

#include <random>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SdlWindow.h"
#include "game/boot/EngineServices.h"
#include "game/boot/GameScenes.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace benchsupport {
namespace {
constexpr double FRAME = 1.0 / 60.0;
}  // namespace

LevelRun::LevelRun(int gameIndex, engine::Vec2 tipPress, Start start, Display display)
    : index_(gameIndex), tipPress_(tipPress), display_(display) {
  std::random_device rd;
  dataDir_ = std::filesystem::temp_directory_path() / ("bossdash-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(dataDir_);
  engine::Log::SetConsoleEnabled(false);
  engine_ = std::make_unique<engine::Engine>();
  game::ProvideEngineServices(*engine_, dataDir_, BOSSDASH_ASSETS_DIR);
  engine_->Add(std::make_unique<engine::AudioSystem>(*engine_, engine::AudioOutput::Silent));
  game::RegisterGameScenes(engine_->Scenes().Registry());
  if (display == Display::Window) {
    // As the program opens its window: the same size, renderer and pacing.
    auto window = engine::SdlWindow::Create(*engine_, {.width = 1280, .height = 720});
    if (!window)
      return;
    engine_->Get<engine::Renderer>().SetBackend(window->CreateBackend());
    pacer_ = std::make_unique<engine::FramePacer>(window->Pacing());
    engine_->Add(std::move(window));
  }
  engine_->Scenes().LoadSceneNow("Boot");
  Step(2);
  if (start == Start::InPlay)
    Restart();
}

LevelRun::~LevelRun() {
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void LevelRun::Restart() {
  game::Game* g = Controller();
  if (!g)
    return;
  g->gameLevel = index_;
  g->CreateLevel();
  // The level that ended stays present until its scene is replaced, and the new one holds still
  // under its tip: the tip showing is what says the new level is in.
  for (int i = 0; i < 600 && !(LevelPresent() && TipShowing()); ++i)
    Step(1);
  Tap(tipPress_);
  for (int i = 0; i < 60 && !InPlay(); ++i)
    Step(1);
}

bool LevelRun::TipShowing() const {
  return engine_->Scenes().FindActiveObject("TipsPanel") != nullptr;
}

void LevelRun::Tap(engine::Vec2 at) {
  engine_->GetPointer().Press(at);
  Step(1);
  engine_->GetPointer().Release(at);
  Step(1);
}

bool LevelRun::InPlay() const {
  const game::Game* g = Controller();
  return g && !g->IsPause() && !g->isLeveEnd;
}

void LevelRun::Step(int frames) {
  for (int i = 0; i < frames; ++i)
    engine_->Step(pacer_ ? pacer_->Pace() : FRAME);
}

game::Game* LevelRun::Controller() const {
  return game::App::instance() ? game::App::instance()->game() : nullptr;
}

bool LevelRun::LevelPresent() const {
  const game::Game* g = Controller();
  if (!g)
    return false;
  switch (index_) {
    case 0:
      return g->level.Get() != nullptr;
    case 1:
      return g->level1.Get() != nullptr;
    case 2:
      return g->level2.Get() != nullptr;
    default:
      return g->level3.Get() != nullptr;
  }
}

}  // namespace benchsupport
