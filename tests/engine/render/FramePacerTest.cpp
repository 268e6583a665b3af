#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

namespace rendertest {
namespace {

using Clock = engine::FramePacer::Clock;
using std::chrono::milliseconds;

// A clock that moves only when told to, or when the pacer sleeps on it.
class FakeClock {
 public:
  // Both functions keep a pointer to this clock, so it has to outlive the pacer that uses them.
  engine::FramePacer::Timing Timing() {
    return {[this] { return now; },
            [this](Clock::time_point t) {
              // Kept as the wake time counted from the start, not as the length of the sleep.
              sleeps.push_back(t - start);
              // A wake time already past must not turn the clock back.
              if (t > now)
                now = t;
            }};
  }
  void Advance(milliseconds ms) { now += ms; }
  Clock::time_point start{std::chrono::seconds(1000)};
  Clock::time_point now = start;
  std::vector<Clock::duration> sleeps;
};

TEST(FramePacerTest, SleepModeHoldsAFixedGridOfFrames) {
  FakeClock clock;
  engine::FramePacer pacer(engine::PacingMode::Sleep, 50.0, clock.Timing());
  EXPECT_DOUBLE_EQ(pacer.Pace(), 0.02);  // the first frame counts as one period
  clock.Advance(milliseconds(5));
  EXPECT_NEAR(pacer.Pace(), 0.020, 1e-9);
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_EQ(clock.sleeps[0], milliseconds(20));
  // A frame that ran 10 ms past its deadline is not followed by a full extra period of sleep.
  clock.Advance(milliseconds(30));
  // The clock stands at 50 ms, past the deadline at 40, so there is no sleep. The grid stays in
  // place: the next wake is at 60 ms, not 70.
  EXPECT_NEAR(pacer.Pace(), 0.030, 1e-9);
  EXPECT_EQ(clock.sleeps.size(), 1u);
  clock.Advance(milliseconds(1));
  pacer.Pace();
  ASSERT_EQ(clock.sleeps.size(), 2u);
  EXPECT_EQ(clock.sleeps[1], milliseconds(60));
}

TEST(FramePacerTest, LongStallsAreClampedAndRestartTheGrid) {
  FakeClock clock;
  engine::FramePacer pacer(engine::PacingMode::Sleep, 60.0, clock.Timing());
  pacer.Pace();
  clock.Advance(milliseconds(2000));
  EXPECT_DOUBLE_EQ(pacer.Pace(), engine::FramePacer::MAX_FRAME_SECONDS);
  const auto sleepsBefore = clock.sleeps.size();
  clock.Advance(milliseconds(1));
  EXPECT_NEAR(pacer.Pace(), 1.0 / 60.0, 1e-6);  // one period after the stall, not a rush
  EXPECT_EQ(clock.sleeps.size(), sleepsBefore + 1);
}

TEST(FramePacerTest, VSyncModeSleepsOnlyWhenPresentDidNotWait) {
  FakeClock clock;
  engine::FramePacer pacer(engine::PacingMode::VSync, 60.0, clock.Timing());
  pacer.Pace();
  clock.Advance(milliseconds(16));
  EXPECT_NEAR(pacer.Pace(), 0.016, 1e-9);
  EXPECT_TRUE(clock.sleeps.empty());
  clock.Advance(milliseconds(1));
  // Only 1 ms went by, so the pacer sleeps, but just until the frame is 4 ms long and not for the
  // whole 16.7 ms period.
  EXPECT_NEAR(pacer.Pace(), 0.004, 1e-9);
  EXPECT_EQ(clock.sleeps.size(), 1u);
}

// A frame that presented nothing did not wait for the display: the pacer sleeps its period.
TEST(FramePacerTest, VSyncModeSleepsTheWholePeriodAfterAFrameThatPresentedNothing) {
  FakeClock clock;
  engine::FramePacer pacer(engine::PacingMode::VSync, 50.0, clock.Timing());
  pacer.Pace();
  clock.Advance(milliseconds(1));
  EXPECT_NEAR(pacer.Pace(false), 0.020, 1e-9);
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_EQ(clock.sleeps[0], milliseconds(20));
  // Presenting again, the display's wait paces the loop.
  clock.Advance(milliseconds(20));
  EXPECT_NEAR(pacer.Pace(true), 0.020, 1e-9);
  EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST(FramePacerTest, ResetForgetsTheTimeSpentAway) {
  FakeClock clock;
  engine::FramePacer pacer(engine::PacingMode::Sleep, 60.0, clock.Timing());
  pacer.Pace();
  clock.Advance(milliseconds(5000));
  pacer.Reset();
  EXPECT_NEAR(pacer.Pace(), 1.0 / 60.0, 1e-9);
}

TEST(FramePacerTest, BadRateIsLoggedAndSixtyUsed) {
  engine::LogCapture log;
  engine::FramePacer pacer(engine::PacingMode::Sleep, -3.0);
  EXPECT_NEAR(pacer.PeriodSeconds(), 1.0 / 60.0, 1e-12);
  EXPECT_TRUE(log.Contains("out of range"));
}

}  // namespace
}  // namespace rendertest
