#include "ScreensWorld.h"

#include <functional>

#include "engine/core/Pointer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/boot/GameScenes.h"
#include "game/screens/LevelScreens.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace gametest {
namespace {
// Depth-first, parent before children. With activeOnly an inactive object ends the walk for its
// whole subtree. Duplicates are kept, which is how Active notices an ambiguous name.
void Collect(engine::SceneObject& object, const std::string& name,
             std::vector<engine::SceneObject*>& out, bool activeOnly = true) {
  if (activeOnly && !object.ActiveInHierarchy())
    return;
  if (object.Name() == name)
    out.push_back(&object);
  for (engine::SceneObject* child : object.Children())
    Collect(*child, name, out, activeOnly);
}
}  // namespace

void ScreensWorld::Start(Services withServices) {
  auto& registry = world.Engine().Scenes().Registry();
  game::RegisterGameScenes(registry);
  for (int lv = 0; lv < 4; ++lv) {
    const std::string name = "Game" + std::to_string(lv);
    // The game's registrations come first, so a level scene already registered under this name
    // wins over the screens-only one.
    if (!registry.Contains(name)) {
      registry.Register(name, [](engine::Scene& scene) { game::BuildLevelScreens(scene, "m"); });
    }
  }
  world.Engine().Scenes().LoadSceneNow("Boot");
  if (withServices == Services::Recorded) {
    auto recorder = std::make_unique<RecordingScreenServices>();
    // The engine takes ownership on the next line; this pointer only observes and must not outlive
    // the world.
    services = recorder.get();
    world.Engine().Provide<game::ScreenServices>(std::move(recorder));
  }
  world.Frames(2);
}

void ScreensWorld::EnterLevel(int gameLevel) {
  TheGame().gameLevel = gameLevel;
  TheGame().CreateLevel();
  world.Frames(5);
  // A failed ASSERT leaves only this helper, so the calling test carries on. The comparison also
  // fails when a second content scene is still loaded.
  ASSERT_EQ(Content(), std::vector<std::string>{"Game" + std::to_string(gameLevel)});
}

game::Game& ScreensWorld::TheGame() {
  return *game::App::instance()->game();
}

engine::SettingsStore& ScreensWorld::Store() {
  return *world.Engine().Find<engine::SettingsStore>();
}

engine::SceneObject* ScreensWorld::Active(const std::string& name) {
  std::vector<engine::SceneObject*> found;
  for (engine::Scene* scene : world.Engine().Scenes().LoadedScenes()) {
    for (engine::SceneObject* root : scene->Roots())
      Collect(*root, name, found);
  }
  // Two matches give nullptr just like none, so a test cannot click an arbitrary one of them.
  return found.size() == 1 ? found.front() : nullptr;
}

engine::SceneObject* ScreensWorld::Any(const std::string& name) {
  std::vector<engine::SceneObject*> found;
  for (engine::Scene* scene : world.Engine().Scenes().LoadedScenes()) {
    for (engine::SceneObject* root : scene->Roots())
      Collect(*root, name, found, false);
  }
  return found.empty() ? nullptr : found.front();
}

engine::Vec2 ScreensWorld::CentreOf(const std::string& name) {
  engine::SceneObject* object = Active(name);
  EXPECT_NE(object, nullptr) << "no single active " << name;
  // EXPECT does not stop the test, so a point far off the screen stands in for the missing object.
  if (!object)
    return {-1000.0f, -1000.0f};
  auto point = world.Engine().Get<engine::UiSystem>().ScreenPointOf(*object);
  EXPECT_TRUE(point.has_value()) << name << " is not on screen";
  return point.value_or(engine::Vec2{-1000.0f, -1000.0f});
}

void ScreensWorld::Click(const std::string& name) {
  // Measured once, so the release lands on the same point even if the press moves or hides the
  // object.
  const engine::Vec2 at = CentreOf(name);
  world.Engine().GetPointer().Press(at);
  world.Frames(1);
  world.Engine().GetPointer().Release(at);
  world.Frames(1);
}

void ScreensWorld::QuickClick(const std::string& name) {
  const engine::Vec2 at = CentreOf(name);
  world.Engine().GetPointer().Press(at);
  world.Engine().GetPointer().Release(at);
}

void ScreensWorld::PressOn(const std::string& name) {
  world.Engine().GetPointer().Press(CentreOf(name));
  world.Frames(1);
}

void ScreensWorld::ReleaseOn(const std::string& name) {
  // Looks the object up again, so it must still be the single active one of that name after the
  // press.
  world.Engine().GetPointer().Release(CentreOf(name));
  world.Frames(1);
}

std::vector<std::string> ScreensWorld::Content() {
  std::vector<std::string> names;
  for (engine::Scene* s : world.Engine().Scenes().LoadedScenes()) {
    if (s->Name() != "Boot" && s->Name() != "KeepAcrossLoads")
      names.push_back(s->Name());
  }
  return names;
}

}  // namespace gametest
