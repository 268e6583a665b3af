#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneScript.h"

namespace enginetest {
namespace {

using engine::Engine;
using engine::NextFrame;
using engine::Scene;
using engine::TimedTask;
using engine::Wait;

constexpr double kFrame = 1.0 / 60.0;

class Runner : public engine::SceneScript {
  ENGINE_COMPONENT(Runner)
 public:
  std::vector<std::string> steps;
  std::vector<std::uint64_t> frames;

  // Both lists grow together, so frames[i] is the frame in which steps[i] was noted.
  void Note(std::string s) {
    steps.push_back(std::move(s));
    frames.push_back(GetTime().FrameCount());
  }

  TimedTask WaitThenNote(float seconds) {
    Note("start");
    co_await Wait(seconds);
    Note("waited");
  }
  TimedTask TwoFrames() {
    Note("a");
    co_await NextFrame();
    Note("b");
    co_await NextFrame();
    Note("c");
  }
  // The wait comes before the note, so StartTask itself records nothing and the number of notes
  // equals the number of frames the task was resumed in.
  TimedTask Forever() {
    for (;;) {
      co_await NextFrame();
      Note("loop");
    }
  }
  // Takes a pointer because the task's own handle exists only once StartTask has returned. It is
  // read after the first suspension, by which time the caller has stored it; the handle must
  // outlive the task.
  TimedTask StopsItself(engine::TaskHandle* self) {
    Note("one");
    co_await NextFrame();
    StopTask(*self);
    Note("after stop");  // runs: a task ends at its next suspension
    co_await NextFrame();
    Note("never");
  }
  TimedTask Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
};

struct Fixture {
  Engine engine;
  Runner* runner = nullptr;
  Fixture() {
    // The scene builder stores the address of this fixture and fills in runner while the scene
    // loads, so runner is valid after LoadSceneNow and the fixture must stay where it was built.
    engine.Scenes().Registry().Register(
        "S", [this](Scene& s) { runner = &s.CreateObject("r").AddComponent<Runner>(); });
    engine.Scenes().LoadSceneNow("S");
    engine.Step(kFrame);  // frame 1
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Step(kFrame);
  }
};

TEST(TimedTask, FirstStepRunsInsideStart) {
  Fixture f;
  f.runner->StartTask(f.runner->TwoFrames());
  EXPECT_EQ(f.runner->steps, (std::vector<std::string>{"a"}));
  f.Frames(2);
  EXPECT_EQ(f.runner->steps, (std::vector<std::string>{"a", "b", "c"}));
  // "a" is noted in frame 1, the frame already current when StartTask is called; the two steps
  // that follow give 2 and 3.
  EXPECT_EQ(f.runner->frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

struct WaitCase {
  float seconds;
  // Counts steps after StartTask, rounded up to a whole frame: 0.51 s is 30.6 frames, so 31. A
  // wait of zero still gives up one frame.
  int framesBeforeDone;  // at 60 frames per second
};

class ScaledWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ScaledWait, ResumesAtTheFirstFrameThatReachesTheTime) {
  Fixture f;
  auto handle = f.runner->StartTask(f.runner->WaitThenNote(GetParam().seconds));
  // For a count of 1 this steps no frames, and the size of 1 below is just the "start" noted
  // inside StartTask.
  f.Frames(GetParam().framesBeforeDone - 1);
  EXPECT_EQ(f.runner->steps.size(), 1u) << "resumed early";
  EXPECT_TRUE(f.runner->IsTaskRunning(handle));
  f.Frames(1);
  EXPECT_EQ(f.runner->steps.size(), 2u) << "not resumed on time";
  EXPECT_FALSE(f.runner->IsTaskRunning(handle));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledWait,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{1.0f / 60.0f, 1},
                                           WaitCase{0.5f, 30}, WaitCase{1.0f, 60},
                                           WaitCase{2.0f, 120}, WaitCase{0.51f, 31}),
                         [](const auto& info) {
                           return "Wait" +
                                  std::to_string(std::lround(info.param.seconds * 1000.0f)) +
                                  "msDoneAtFrame" + std::to_string(info.param.framesBeforeDone);
                         });

TEST(TimedTask, EndsWhenTheOwnerObjectBecomesInactive) {
  Fixture f;
  auto handle = f.runner->StartTask(f.runner->Forever());
  f.Frames(2);
  EXPECT_EQ(f.runner->steps.size(), 2u);
  f.runner->Object().SetActive(false);
  // The task is gone as soon as the object is switched off, with no step in between.
  EXPECT_FALSE(f.runner->IsTaskRunning(handle));
  f.runner->Object().SetActive(true);
  f.Frames(3);
  EXPECT_EQ(f.runner->steps.size(), 2u) << "a deactivated task must not come back";
  EXPECT_EQ(f.engine.Tasks().Count(), 0u);
}

TEST(TimedTask, DisablingTheScriptAloneKeepsItsTasks) {
  Fixture f;
  f.runner->StartTask(f.runner->Forever());
  f.runner->SetEnabled(false);
  f.Frames(2);
  EXPECT_EQ(f.runner->steps.size(), 2u);
}

TEST(TimedTask, EndsWhenTheOwnerIsRemoved) {
  Fixture f;
  f.runner->StartTask(f.runner->Forever());
  f.runner->Object().Destroy();
  f.Frames(1);
  EXPECT_EQ(f.engine.Tasks().Count(), 0u);
}

TEST(TimedTask, StopEndsOnlyThatTaskAndSelfStopTakesEffectAtTheNextSuspension) {
  Fixture f;
  auto forever = f.runner->StartTask(f.runner->Forever());
  engine::TaskHandle self;
  // The first part of StopsItself runs before this assignment, and the part that reads self runs
  // in the next step.
  self = f.runner->StartTask(f.runner->StopsItself(&self));
  // Three frames are more than enough to reach "never" if the stop had no effect: the second
  // resume would note it.
  f.Frames(3);
  const auto& s = f.runner->steps;
  EXPECT_EQ(std::count(s.begin(), s.end(), "after stop"), 1);
  EXPECT_EQ(std::count(s.begin(), s.end(), "never"), 0);
  EXPECT_TRUE(f.runner->IsTaskRunning(forever));
  f.runner->StopTask(forever);
  EXPECT_EQ(f.engine.Tasks().Count(), 0u);
}

TEST(TimedTask, InactiveScriptCannotStartTasks) {
  Fixture f;
  f.runner->Object().SetActive(false);
  engine::LogCapture log;
  auto handle = f.runner->StartTask(f.runner->TwoFrames());
  EXPECT_FALSE(handle);
  EXPECT_TRUE(f.runner->steps.empty());
  EXPECT_TRUE(log.Contains("not started"));
}

TEST(TimedTask, ExceptionEndsTheTaskWithALogLine) {
  Fixture f;
  engine::LogCapture log;
  // Throws suspends first, so the exception is raised during a later Step, not in this call, and
  // must not escape from Step.
  f.runner->StartTask(f.runner->Throws());
  f.Frames(2);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(f.engine.Tasks().Count(), 0u);
}

// An operation finished by hand, to await.
struct Flag {
  bool done = false;
  bool IsDone() const { return done; }
};

class Awaiter : public engine::SceneScript {
  ENGINE_COMPONENT(Awaiter)
 public:
  // Shared between the test, which sets done, and the task that awaits it.
  std::shared_ptr<Flag> flag = std::make_shared<Flag>();
  int resumedAt = -1;
  TimedTask AwaitFlag() {
    auto f = co_await flag;
    resumedAt = static_cast<int>(GetTime().FrameCount());
    (void)f;
  }
};

TEST(TimedTask, AwaitsAnOperationUntilItIsDone) {
  Engine engine;
  Awaiter* a = nullptr;
  engine.Scenes().Registry().Register(
      "S", [&](Scene& s) { a = &s.CreateObject("a").AddComponent<Awaiter>(); });
  engine.Scenes().LoadSceneNow("S");
  engine.Step(kFrame);
  a->StartTask(a->AwaitFlag());
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_EQ(a->resumedAt, -1);
  a->flag->done = true;
  engine.Step(kFrame);
  // The task starts in frame 1, finds the flag unset in frames 2 and 3, and resumes in frame 4,
  // the first step after done is set.
  EXPECT_EQ(a->resumedAt, 4);
}

}  // namespace
}  // namespace enginetest
