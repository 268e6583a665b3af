// The frame loop while the game is away (in the background, out of focus, covered by a platform's
// full-screen screen): frames go on counting and the modules keep running, while no script hook,
// physics step or timed task runs and game time stands still, to take up again where it left.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/InputEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"

namespace enginetest {
namespace {

using engine::Engine;

constexpr double kFrame = 1.0 / 60.0;

class Counter : public engine::SceneScript {
  ENGINE_COMPONENT(Counter)
 public:
  int begins = 0;
  int ticks = 0;
  int fixedTicks = 0;
  float played = 0.0f;  // the sum of DeltaTime over the ticks
  std::vector<bool> suspends;
  bool waited = false;

  engine::TimedTask WaitHalfASecond() {
    co_await engine::Wait(0.5f);
    waited = true;
  }

 protected:
  void OnBegin() override { ++begins; }
  void Tick() override {
    ++ticks;
    played += DeltaTime();
  }
  void FixedTick() override { ++fixedTicks; }
  void OnAppSuspend(bool paused) override { suspends.push_back(paused); }
};

class Watcher : public engine::EngineModule {
 public:
  int updates = 0;
  float lastDelta = -1.0f;
  std::vector<bool> away;
  explicit Watcher(Engine& engine) : engine_(engine) {}
  void Update() override {
    ++updates;
    lastDelta = engine_.GetTime().DeltaTime();
  }
  void OnAway(bool value) override { away.push_back(value); }

 private:
  Engine& engine_;
};

struct Reason {
  const char* name;
  void (*leave)(Engine&);
  void (*back)(Engine&);
  bool scriptsHear;  // whether the scripts are told the game went to the background
};

const int kCoverer = 0;

const Reason kReasons[] = {
    {"background", [](Engine& e) { e.Suspend(true); }, [](Engine& e) { e.Suspend(false); }, true},
    {"background fed as input",
     [](Engine& e) { e.FeedInput({.kind = engine::InputEvent::Kind::Suspend}); },
     [](Engine& e) { e.FeedInput({.kind = engine::InputEvent::Kind::Resume}); }, true},
    {"out of focus", [](Engine& e) { e.FeedInput({.kind = engine::InputEvent::Kind::FocusLost}); },
     [](Engine& e) { e.FeedInput({.kind = engine::InputEvent::Kind::FocusGained}); }, false},
    {"covered", [](Engine& e) { e.Cover(&kCoverer, true); },
     [](Engine& e) { e.Cover(&kCoverer, false); }, false},
};

void PrintTo(const Reason& reason, std::ostream* os) {
  *os << reason.name;
}

class Away : public ::testing::TestWithParam<Reason> {};

TEST_P(Away, TheFramesCountButGameTimeAndEveryScriptStandStillUntilTheGameIsBack) {
  const Reason& reason = GetParam();
  Engine engine;
  Watcher& watcher = engine.Add(std::make_unique<Watcher>(engine));
  Counter* counter = nullptr;
  engine.Scenes().Registry().Register(
      "S", [&](engine::Scene& s) { counter = &s.CreateObject("c").AddComponent<Counter>(); });
  engine.Scenes().LoadSceneNow("S");
  for (int i = 0; i < 10; ++i)
    engine.Step(kFrame);
  counter->StartTask(counter->WaitHalfASecond());
  for (int i = 0; i < 15; ++i)  // a quarter of a second of the wait
    engine.Step(kFrame);

  const int ticks = counter->ticks;
  const int fixedTicks = counter->fixedTicks;
  const float played = counter->played;
  const double time = engine.GetTime().TimeSinceStart();
  const double unscaled = engine.GetTime().UnscaledTimeSinceStart();
  const std::uint64_t frame = engine.GetTime().FrameCount();
  const int updates = watcher.updates;

  reason.leave(engine);
  EXPECT_TRUE(engine.IsAway());
  // An object made while away waits for its OnBegin too.
  Counter& late =
      engine.Scenes().LoadedScenes().front()->CreateObject("late").AddComponent<Counter>();
  for (int i = 0; i < 120; ++i)
    engine.Step(kFrame);

  EXPECT_EQ(engine.GetTime().FrameCount(), frame + 120) << "frames go on counting";
  EXPECT_NEAR(engine.GetTime().UnscaledTimeSinceStart(), unscaled + 2.0, 1e-9);
  EXPECT_EQ(engine.GetTime().TimeSinceStart(), time) << "game time stood still";
  EXPECT_EQ(watcher.updates, updates + 120) << "the modules keep running";
  EXPECT_EQ(watcher.lastDelta, 0.0f);
  EXPECT_EQ(counter->ticks, ticks);
  EXPECT_EQ(counter->fixedTicks, fixedTicks);
  EXPECT_EQ(counter->played, played);
  EXPECT_FALSE(counter->waited) << "the task's wait ran on while away";
  EXPECT_EQ(late.begins, 0);
  EXPECT_EQ(watcher.away, std::vector<bool>{true});
  EXPECT_EQ(counter->suspends, reason.scriptsHear ? std::vector<bool>{true} : std::vector<bool>{});

  reason.back(engine);
  EXPECT_FALSE(engine.IsAway());
  EXPECT_EQ(watcher.away, (std::vector<bool>{true, false}));
  EXPECT_EQ(counter->suspends,
            reason.scriptsHear ? (std::vector<bool>{true, false}) : std::vector<bool>{});
  // The rest of the wait takes the rest of its time, as if the game had never left.
  int frames = 0;
  while (!counter->waited && frames < 60) {
    engine.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 15);
  EXPECT_EQ(counter->ticks, ticks + frames);
  EXPECT_EQ(late.begins, 1);
  EXPECT_NEAR(engine.GetTime().TimeSinceStart(), time + frames * kFrame, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Reasons, Away, ::testing::ValuesIn(kReasons), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ')
      c = '_';
  return name;
});

// The reasons hold on their own: a return from the background while a full-screen screen still
// covers the game (a window restored under an ad), or while the window is out of focus, keeps
// game time still until that reason ends too.
TEST(AwayReasons, EachHoldsTheGameUntilItEndsWhateverTheOthersSay) {
  Engine engine;
  Counter* counter = nullptr;
  engine.Scenes().Registry().Register(
      "S", [&](engine::Scene& s) { counter = &s.CreateObject("c").AddComponent<Counter>(); });
  engine.Scenes().LoadSceneNow("S");
  engine.Step(kFrame);
  const int a = 1, b = 2;

  engine.Cover(&a, true);
  engine.Suspend(true);
  engine.Suspend(false);
  engine.Step(kFrame);
  EXPECT_TRUE(engine.IsAway()) << "still covered";
  engine.Cover(&b, true);
  engine.Cover(&a, false);
  engine.Step(kFrame);
  EXPECT_TRUE(engine.IsAway()) << "the second screen still covers";
  engine.Cover(&b, false);
  engine.SetFocused(false);
  engine.Step(kFrame);
  EXPECT_TRUE(engine.IsAway()) << "out of focus";
  const int ticks = counter->ticks;
  engine.SetFocused(true);
  engine.Step(kFrame);
  EXPECT_FALSE(engine.IsAway());
  EXPECT_EQ(counter->ticks, ticks + 1);
}

}  // namespace
}  // namespace enginetest
