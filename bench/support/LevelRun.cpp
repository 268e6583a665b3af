#include "LevelRun.h"

#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FramePacer.h"
#include "engine/render/sdl/SdlWindow.h"
#include "game/boot/World.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace benchsupport {
namespace {
constexpr double FRAME = 1.0 / 60.0;
}  // namespace

LevelRun::LevelRun(int gameIndex, engine::Vec2 tipPress, Start start, Display display)
    : index_(gameIndex), tipPress_(tipPress), display_(display) {
  engine::Log::SetConsoleEnabled(false);
  // The game's scenes over the generated assets, without the phone SDKs' simulators: the frames
  // timed are the game's own.
  game::WorldOptions options;
  options.assetsDir = BOSSDASH_ASSETS_DIR;
  // A window loads as the program's loads for a player (no script counts its frames).
  options.loadsAsReady = display == Display::Window;
  world_ = std::make_unique<game::World>(std::move(options));
  if (display == Display::Window) {
    // As the program opens its window: the same size, renderer and pacing.
    engine::SdlWindow* window = world_->OpenWindow({.width = 1280, .height = 720});
    if (!window)
      return;
    pacer_ = std::make_unique<engine::FramePacer>(window->Pacing());
  }
  world_->Start();
  Step(2);
  if (start == Start::InPlay)
    Restart();
}

LevelRun::~LevelRun() = default;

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
  // At most 60 frames, one second headless.
  for (int i = 0; i < 60 && !InPlay(); ++i)
    Step(1);
}

engine::Engine& LevelRun::GetEngine() {
  return world_->Engine();
}

bool LevelRun::TipShowing() const {
  return world_->Engine().Scenes().FindActiveObject("TipsPanel") != nullptr;
}

void LevelRun::Tap(engine::Vec2 at) {
  world_->Engine().GetPointer().Press(at);
  Step(1);
  world_->Engine().GetPointer().Release(at);
  Step(1);
}

bool LevelRun::InPlay() const {
  const game::Game* g = Controller();
  return g && !g->IsPause() && !g->isLeveEnd;
}

void LevelRun::Step(int frames) {
  for (int i = 0; i < frames; ++i)
    world_->Engine().Step(pacer_ ? pacer_->Pace() : FRAME);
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
    // Index 3, and any other value too.
    default:
      return g->level3.Get() != nullptr;
  }
}

}  // namespace benchsupport
