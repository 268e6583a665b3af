#include "ChaseWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/GameServices.h"
#include "game/boot/GameScenes.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace gametest {

ChaseWorld::ChaseWorld() {
  engine::Log::SetConsoleEnabled(false);
  // The engine takes ownership below, so a raw pointer is kept for Services(). The fake is
  // registered before the start-up scene loads, so it is there from the first frame.
  auto fake = std::make_unique<engine::FakeGameServices>(world.Engine());
  services = fake.get();
  services->signedIn = true;
  world.Engine().AddAs<engine::GameServices>(std::move(fake));
  game::RegisterGameScenes(world.Engine().Scenes().Registry());
  world.Engine().Scenes().LoadSceneNow("Boot");
  world.Frames(2);
  game = game::App::instance() ? game::App::instance()->game() : nullptr;
}

bool ChaseWorld::LoadGame(int index) {
  if (!game)
    return false;
  game->gameLevel = index;
  game->CreateLevel();
  // Index 0 waits on level; any other value waits on level1.
  const bool loaded = FramesUntil(
      [&] { return index == 0 ? game->level.Get() != nullptr : game->level1.Get() != nullptr; },
      600);
  if (!loaded)
    return false;
  world.Frames(2);
  return game->IsPause();
}

bool ChaseWorld::StartGame(int index) {
  if (!LoadGame(index))
    return false;
  // The sky above the houses on the right: nothing of the level lies there.
  world.Engine().GetPointer().Press({1100.0f, 560.0f});
  world.Frames(1);
  world.Engine().GetPointer().Release({1100.0f, 560.0f});
  world.Frames(1);
  return !game->IsPause();
}

engine::Vec2 ChaseWorld::ScreenOf(engine::Vec3 point) {
  const engine::Camera* camera = engine::Camera::Main(world.Engine());
  return camera ? camera->WorldToScreen(point) : engine::Vec2{};
}

void ChaseWorld::TapObject(const engine::SceneObject& object) {
  // Presses count on the drawn shape: aim at the middle of the first picture shown.
  const auto* picture = object.GetComponentInChildren<engine::SpriteRenderer>();
  const std::optional<engine::Vec2> drawn =
      picture ? world.Engine().ScreenPointOf(picture->Object()) : std::nullopt;
  const engine::Vec2 at = drawn.value_or(ScreenOf(object.GetTransform().Position()));
  world.Engine().GetPointer().Press(at);
  world.Frames(1);
  // No frame runs after the release, so the caller has to run the next one.
  world.Engine().GetPointer().Release(at);
}

bool ChaseWorld::IsEffectPlaying(const void* clip) {
  const engine::Camera* camera = engine::Camera::Main(world.Engine());
  if (!camera)
    return false;
  for (engine::SceneObject* child : camera->Object().Children()) {
    const auto* source = child->GetComponent<engine::AudioSource>();
    if (source && source->Clip().get() == clip)
      return true;
  }
  return false;
}

}  // namespace gametest
