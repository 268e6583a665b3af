#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace enginetest {
namespace {

using engine::Engine;
using engine::LoadMode;
using engine::Scene;
using engine::SceneHandle;

constexpr double kFrame = 1.0 / 60.0;

struct Loaded {
  std::vector<std::string> names;
  std::vector<LoadMode> modes;
  void OnLoaded(SceneHandle h, LoadMode m) {
    names.push_back(h.Name());
    modes.push_back(m);
  }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A", "B"}) {
      // The name is captured by value because the builder runs long after the loop has ended.
      engine.Scenes().Registry().Register(name, [this, name](Scene& s) {
        s.CreateObject(std::string(name) + "root").AddComponent<Recorder>(&journal, name);
      });
    }
    engine.Scenes().sceneLoaded.Add(
        engine::Callback<void(SceneHandle, LoadMode)>::Bind<&Loaded::OnLoaded>(&loaded));
  }
  // Keeps the manager's order, so tests can compare it directly. The engine's own KeepAcrossLoads
  // scene is listed too.
  std::vector<std::string> LoadedNames() {
    std::vector<std::string> out;
    for (Scene* s : engine.Scenes().LoadedScenes())
      out.push_back(s->Name());
    return out;
  }
  // The journal outlives the engine: shutdown still reports removals.
  Journal journal;
  // The event holds this object's address, so it is declared before the engine and outlives it.
  Loaded loaded;
  Engine engine;
};

TEST_F(SceneManagerTest, SynchronousLoadIsDoneByTheNextFrame) {
  ASSERT_TRUE(engine.Scenes().LoadScene("A"));
  EXPECT_EQ(engine.Scenes().FindSceneByName("A"), nullptr);
  engine.Step(kFrame);
  EXPECT_NE(engine.Scenes().FindSceneByName("A"), nullptr);
  EXPECT_EQ(loaded.names, (std::vector<std::string>{"A"}));
  // LoadScene was called without a mode, so this also pins Additive as the default.
  EXPECT_EQ(loaded.modes, (std::vector<LoadMode>{LoadMode::Additive}));
  engine.Step(kFrame);
  EXPECT_EQ(journal, (Journal{"A:create", "A:activate", "A:begin"}));
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedWithALogLine) {
  engine::LogCapture log;
  EXPECT_FALSE(engine.Scenes().LoadScene("Nope"));
  EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(SceneManagerTest, AsynchronousLoadHoldsAtNinetyPercentUntilAllowed) {
  auto op = engine.Scenes().LoadSceneAsync("B");
  ASSERT_NE(op, nullptr);
  // Must be set before the first Step, or the load could run to its end.
  op->allowSceneActivation = false;
  int completions = 0;
  op->completed.Add(engine::Callback<void(engine::AsyncOperation&)>::From(
      [&](engine::AsyncOperation&) { ++completions; }));
  float last = -1.0f;
  for (int i = 0; i < 20; ++i) {
    engine.Step(kFrame);
    EXPECT_GE(op->Progress(), last);
    last = op->Progress();
  }
  // Twenty frames have passed, yet the held load rests at 0.9 with its scene still not findable.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(engine.Scenes().FindSceneByName("B"), nullptr);
  op->allowSceneActivation = true;
  engine.Step(kFrame);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(op->Handle().IsValid());
  EXPECT_EQ(loaded.names, (std::vector<std::string>{"B"}));
}

TEST_F(SceneManagerTest, UnloadInvalidatesTheHandleAndRemovesObjects) {
  engine.Scenes().LoadSceneNow("A");
  Scene* a = engine.Scenes().FindSceneByName("A");
  SceneHandle handle(&engine.Scenes(), a->Id());
  EXPECT_TRUE(handle.IsValid());
  auto op = engine.Scenes().UnloadSceneAsync(handle);
  ASSERT_NE(op, nullptr);
  engine.Step(kFrame);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(handle.IsValid());
  // The unload was requested before any frame had run, and the scene still gets its begin before
  // being taken down.
  EXPECT_EQ(journal, (Journal{"A:create", "A:activate", "A:begin", "A:deactivate", "A:remove"}));
  // A handle to a scene that is gone yields no operation.
  EXPECT_EQ(engine.Scenes().UnloadSceneAsync(handle), nullptr);
}

TEST_F(SceneManagerTest, ReloadingTheSameSceneGivesAFreshCopy) {
  engine.Scenes().LoadSceneNow("A");
  Scene* first = engine.Scenes().FindSceneByName("A");
  SceneHandle old(&engine.Scenes(), first->Id());
  engine.Scenes().UnloadSceneAsync(old);
  EXPECT_TRUE(engine.Scenes().LoadScene("A"));
  engine.Step(kFrame);
  Scene* second = engine.Scenes().FindSceneByName("A");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(old.IsValid());
  EXPECT_NE(second->Id(), old.Id());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "KeepAcrossLoads"}));
}

TEST_F(SceneManagerTest, SingleModeReplacesEveryLoadedScene) {
  engine.Scenes().LoadSceneNow("A");
  engine.Scenes().LoadSceneNow("B", LoadMode::Additive);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "B", "KeepAcrossLoads"}));
  // Replaces even the loaded A, and does so without a Step. The scene of kept objects is spared.
  engine.Scenes().LoadSceneNow("A", LoadMode::Single);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "KeepAcrossLoads"}));
}

TEST_F(SceneManagerTest, FindActiveObjectSkipsInactiveOnes) {
  engine.Scenes().LoadSceneNow("A");
  EXPECT_NE(engine.Scenes().FindActiveObject("Aroot"), nullptr);
  // The object stays among the scene's roots; only the search passes over it.
  engine.Scenes().FindSceneByName("A")->Roots()[0]->SetActive(false);
  EXPECT_EQ(engine.Scenes().FindActiveObject("Aroot"), nullptr);
}

}  // namespace
}  // namespace enginetest
