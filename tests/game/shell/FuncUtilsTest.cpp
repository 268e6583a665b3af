/*
 * Checks the text, curve and animation helpers against tables of inputs and expected results. The
 * FuncUtils tests call static functions and need no engine. The AnimUtil test needs a world,
 * because the frame helpers read an animator that is playing a state; the state is therefore added
 * and played before each group of checks.
 */
#include <gtest/gtest.h>

#include "../support/TestWorld.h"
#include "engine/ui/AnimatorState.h"
#include "game/shell/AnimUtil.h"
#include "game/shell/FuncUtils.h"

namespace gametest {
namespace {

using game::FuncUtils;

TEST(FuncUtils, TimeToStr) {
  struct Case {
    double seconds;
    const char* text;
  };
  // The seconds are cut, not rounded (59.99 gives 59), and minutes do not carry into hours: 3600
  // gives 60 minutes.
  for (const Case& c : {Case{75.5, "00:01:15"}, Case{5, "00:00:05"}, Case{3600, "00:60:00"},
                        Case{0, "00:00:00"}, Case{59.99, "00:00:59"}, Case{600, "00:10:00"}}) {
    EXPECT_EQ(FuncUtils::TimeToStr(c.seconds), c.text) << c.seconds;
  }
}

TEST(FuncUtils, DayToStrCoversTheWeekAndIsEmptyOutsideIt) {
  EXPECT_EQ(FuncUtils::DayToStr(0, true), "休息日");
  EXPECT_EQ(FuncUtils::DayToStr(3, false), "Wednesday");
  EXPECT_EQ(FuncUtils::DayToStr(6, true), "星期六");
  for (int bad : {-1, 7, 1000}) {
    EXPECT_EQ(FuncUtils::DayToStr(bad, true), "") << bad;
    EXPECT_EQ(FuncUtils::DayToStr(bad, false), "") << bad;
  }
}

TEST(FuncUtils, NumToStr) {
  struct Case {
    int num;
    const char* text;
  };
  // Whole ten-thousands only, the rest is cut: 29999 / 10000 gives "2w", while 9999 stays as it
  // is.
  for (const Case& c : {Case{9999, "9999"}, Case{10000, "1w"}, Case{20000, "2w"}, Case{29999, "2w"},
                        Case{0, "0"}, Case{123456, "12w"}}) {
    EXPECT_EQ(FuncUtils::NumToStr(c.num), c.text) << c.num;
  }
}

TEST(FuncUtils, BezierPointOfAQuadraticCurve) {
  // At 0.5 the weights are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 2 = 1 and y = 0.5 * 2 = 1.
  engine::Vec2 mid = FuncUtils::GetBezierPoint(0.5f, {0, 0}, {1, 2}, {2, 0});
  EXPECT_FLOAT_EQ(mid.x, 1.0f);
  EXPECT_FLOAT_EQ(mid.y, 1.0f);
  engine::Vec2 start = FuncUtils::GetBezierPoint(0.0f, {3, 4}, {9, 9}, {-1, 2});
  engine::Vec2 end = FuncUtils::GetBezierPoint(1.0f, {3, 4}, {9, 9}, {-1, 2});
  EXPECT_EQ(start, engine::Vec2(3, 4));
  EXPECT_EQ(end, engine::Vec2(-1, 2));
}

TEST(AnimUtil, FrameCountsInSinglePrecision) {
  TestWorld world;
  auto& scene = world.LoadScene("Anim", [](engine::Scene&) {});
  auto& animator = scene.CreateObject("anim").AddComponent<engine::AnimatorState>();
  struct Case {
    float length, rate;
    int frames;
  };
  // 2 s at 30 and 1 s at 60 expect 59, not the 60 of exact arithmetic; 1.5 * 24 = 36 and 0.5 * 32
  // = 16 come out whole.
  for (const Case& c : {Case{1.5f, 24.0f, 36}, Case{2.0f, 30.0f, 59}, Case{1.0f, 60.0f, 59},
                        Case{0.5f, 32.0f, 16}, Case{0.0f, 30.0f, 0}}) {
    animator.AddState({.name = "s", .length = c.length, .frameRate = c.rate});
    animator.Play("s");
    EXPECT_EQ(game::AnimUtil::GetTotalFrame(animator), c.frames) << c.length << " @ " << c.rate;
  }
  animator.AddState({.name = "s", .length = 1.5f, .frameRate = 24.0f});
  animator.Play("s");
  for (int clipTime : {0, 35, 36, 100, -1}) {
    const int frame = game::AnimUtil::GetCurrentFrame(animator, clipTime);
    EXPECT_GE(frame, 0) << clipTime;
    EXPECT_LT(frame, 36) << clipTime;
  }
  // Past the end the count wraps: 37 - 36 = 1.
  EXPECT_EQ(game::AnimUtil::GetCurrentFrame(animator, 37), 1);
}

}  // namespace
}  // namespace gametest
