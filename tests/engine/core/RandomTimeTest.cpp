#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace enginetest {
namespace {

TEST(Random, IntegersStayInHalfOpenRangeAndReachBothEnds) {
  engine::Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(r.Range(5, 5), 5);
  // Empty and reversed integer ranges do not fail; they return the first argument.
  EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(Random, FloatsStayInClosedRangeAndRepeatForASeed) {
  engine::Random r(7);
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  // Unlike integers, reversed float bounds still give a value between the two.
  float reversed = r.Range(3.0f, 1.0f);
  EXPECT_GE(reversed, 1.0f);
  EXPECT_LE(reversed, 3.0f);
  engine::Random a(9), b(9);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(a.Range(0.0f, 10.0f), b.Range(0.0f, 10.0f));
}

TEST(Time, LongFramesAreClampedForPlayButNotForRealTime) {
  engine::Time t;
  t.BeginFrame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(t.DeltaTime(), 1.0f / 60.0f);
  t.BeginFrame(2.0);
  EXPECT_FLOAT_EQ(t.DeltaTime(), engine::Time::MAX_DELTA_TIME);
  EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 2.0f);
  EXPECT_EQ(t.FrameCount(), 2u);
  // The last frame was 2 s long, but inside a fixed step DeltaTime reports the fixed length
  // instead.
  t.SetInFixedStep(true);
  EXPECT_FLOAT_EQ(t.DeltaTime(), engine::Time::FIXED_DELTA_TIME);
}

TEST(DateTime, HeldClockAndTextRoundTrip) {
  using namespace std::chrono;
  const auto instant = sys_days{year{2026} / 12 / 22} + hours{23} + minutes{59} + seconds{30};
  engine::WallClock wallClock;
  wallClock.SetSource([instant] { return instant; });
  engine::DateTime now = wallClock.UtcNow();
  EXPECT_EQ(now.ToString(), "2026-12-22 23:59:30");
  EXPECT_EQ(now.DayOfWeek(), 2);  // a Tuesday
  auto parsed = engine::DateTime::Parse(now.ToString(), engine::DateTime::Kind::Utc);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, now);
  EXPECT_EQ(now.AddSeconds(31).Day(), 23);
  EXPECT_DOUBLE_EQ(now.AddHours(4).SecondsSince(now), 4 * 3600.0);
  for (const char* bad : {"", "yesterday", "2026-13-01 00:00:00", "2026-12-22 10:00:00 extra"}) {
    EXPECT_FALSE(engine::DateTime::Parse(bad, engine::DateTime::Kind::Utc)) << bad;
  }
}

}  // namespace
}  // namespace enginetest
