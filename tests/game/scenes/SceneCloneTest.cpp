// Cloning the objects of every registered scene: a copy must lead only to itself and to what lies
// outside the template, never back into the template it was copied from. A script that leaves a
// reference out of its Fields() listing keeps its template's target, which shows here as a
// reference more to that target after the clone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/boot/GameScenes.h"

namespace gametest {
namespace {

struct Target {
  std::string name;
  const engine::Tracked* tracked;
  long references;
};

// Every object and component of the subtree, with the number of references to it right now.
void Collect(const engine::SceneObject& object, std::vector<Target>& out) {
  out.push_back({object.Path(), &object, object.Token().use_count()});
  for (const auto& component : object.Components()) {
    out.push_back({object.Path() + " " + component->TypeName(), component.get(),
                   component->Token().use_count()});
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    Collect(*object.Child(i), out);
}

TEST(SceneClone, NoCopyOfARegisteredSceneLeadsBackIntoItsTemplate) {
  TestWorld world;
  engine::Log::SetConsoleEnabled(false);
  engine::SceneRegistry registry;
  game::RegisterGameScenes(registry);
  ASSERT_FALSE(registry.Names().empty());
  long remapped = 0;
  int id = 1000;
  for (const std::string& name : registry.Names()) {
    // Built but never made live, so no script runs and the fields are the builder's own.
    engine::Scene scene(world.Engine(), ++id, name);
    (*registry.Find(name))(scene);
    for (engine::SceneObject* root : scene.Roots()) {
      std::vector<Target> before;
      Collect(*root, before);
      engine::SceneObject& copy = engine::SceneObject::Clone(*root, nullptr);
      for (const Target& target : before) {
        EXPECT_EQ(target.tracked->Token().use_count(), target.references)
            << "a copy of '" << name << ":" << root->Path() << "' still leads to '" << target.name
            << "' of its template";
      }
      std::vector<Target> copies;
      Collect(copy, copies);
      for (const Target& target : copies)
        remapped += target.references - 1;
    }
  }
  EXPECT_GT(remapped, 0) << "the scenes' templates hold references into themselves to remap";
}

}  // namespace
}  // namespace gametest
