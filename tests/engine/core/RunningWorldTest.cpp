// The running world and the registry of a world's instances, which the game's instance properties
// (App::instance() and the like) read: they must answer for the world that runs, never for
// another one alive in the same process, and never with an object that is gone.

#include <gtest/gtest.h>

#include <memory>

#include "Recorder.h"
#include "engine/core/Engine.h"

namespace enginetest {
namespace {

using engine::Engine;

constexpr double kFrame = 1.0 / 60.0;

TEST(RunningWorld, IsTheEngineThatSteppedLastElseTheOneMadeLastAndNoneWhenAllAreGone) {
  auto first = std::make_unique<Engine>();
  EXPECT_EQ(Engine::Running(), first.get());
  auto second = std::make_unique<Engine>();
  EXPECT_EQ(Engine::Running(), second.get()) << "made last";
  first->Step(kFrame);
  EXPECT_EQ(Engine::Running(), first.get()) << "stepped last";
  second->Step(kFrame);
  EXPECT_EQ(Engine::Running(), second.get());
  second.reset();
  EXPECT_EQ(Engine::Running(), first.get()) << "the one left alive";
  auto third = std::make_unique<Engine>();
  first->Step(kFrame);
  third.reset();
  EXPECT_EQ(Engine::Running(), first.get()) << "a world that is not running goes without a change";
  first.reset();
  EXPECT_EQ(Engine::Running(), nullptr);
}

TEST(RunningWorld, AnInstanceIsFoundInItsOwnWorldOnlyAndOnlyWhileItLives) {
  Journal journal;
  Engine one;
  Engine other;
  engine::SceneObject& object = one.Scenes().KeptScene().CreateObject("instance");
  Recorder& instance = object.AddComponent<Recorder>(&journal, "instance");
  one.RegisterInstance(instance);
  EXPECT_EQ(one.Find<Recorder>(), &instance);
  EXPECT_EQ(other.Find<Recorder>(), nullptr);
  one.Step(kFrame);
  EXPECT_EQ(Engine::FindRunning<Recorder>(), &instance);
  other.Step(kFrame);
  EXPECT_EQ(Engine::FindRunning<Recorder>(), nullptr) << "the other world runs now";

  object.Destroy();
  one.Step(kFrame);
  EXPECT_EQ(one.Find<Recorder>(), nullptr) << "a destroyed instance reads as absent";
}

TEST(RunningWorld, WithdrawingAnOlderInstanceLeavesTheNewerRegistered) {
  Journal journal;
  Engine world;
  engine::Scene& scene = world.Scenes().KeptScene();
  Recorder& older = scene.CreateObject("older").AddComponent<Recorder>(&journal, "older");
  Recorder& newer = scene.CreateObject("newer").AddComponent<Recorder>(&journal, "newer");
  world.RegisterInstance(older);
  world.RegisterInstance(newer);
  world.WithdrawInstance(older);
  EXPECT_EQ(world.Find<Recorder>(), &newer);
  world.WithdrawInstance(newer);
  EXPECT_EQ(world.Find<Recorder>(), nullptr);
}

}  // namespace
}  // namespace enginetest
