/*
 * Stateless helpers: each result depends on the arguments alone.
 */
#include "game/shell/FuncUtils.h"

#include <array>
#include <cmath>

namespace game {
namespace {

std::string TwoDigits(long long v) {
  return (v <= 9 ? "0" : "") + std::to_string(v);
}

}  // namespace

std::string FuncUtils::TimeToStr(double seconds) {
  // Both casts drop the fraction: 125.7 gives 5 seconds and 2 minutes, so "00:02:05"; 3725 gives
  // "00:62:05", as the leading "00" is fixed.
  const long long s = static_cast<long long>(std::fmod(seconds, 60.0));
  const long long m = static_cast<long long>(seconds / 60.0);
  return "00:" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string FuncUtils::DayToStr(int day, bool isCN) {
  static const std::array<const char*, 7> cn = {"休息日", "星期一", "星期二", "星期三",
                                                "星期四", "星期五", "星期六"};
  static const std::array<const char*, 7> en = {"holiday",  "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
  if (day < 0 || day > 6)
    return {};
  return isCN ? cn[static_cast<std::size_t>(day)] : en[static_cast<std::size_t>(day)];
}

std::string FuncUtils::NumToStr(int num) {
  if (num < 10000)
    return std::to_string(num);
  // Integer division drops the remainder, so 19999 gives "1w". Negative numbers of any size take
  // the branch above.
  return std::to_string(num / 10000) + "w";
}

engine::Vec2 FuncUtils::GetBezierPoint(float t, engine::Vec2 start, engine::Vec2 center,
                                       engine::Vec2 end) {
  // The weights u², 2tu and t² sum to 1: t = 0 gives start, t = 1 gives end, and t = 0.5 takes
  // 0.25, 0.5 and 0.25 of the three points.
  const float u = 1.0f - t;
  const float uu = u * u;
  const float tu2 = 2.0f * t * u;
  const float tt = t * t;
  return {(start.x * uu + tu2 * center.x) + tt * end.x,
          (start.y * uu + tu2 * center.y) + tt * end.y};
}

}  // namespace game
