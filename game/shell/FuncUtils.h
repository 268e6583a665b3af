#pragma once
// FuncUtils: small shared functions: clock and weekday texts, short number texts and a point on a
// quadratic Bezier curve (the thrown balls fly along these).

#include <string>

#include "engine/core/Vec.h"

namespace game {

class FuncUtils {
 public:
  // "00:MM:SS"; minutes are not limited to 59.
  static std::string TimeToStr(double seconds);
  // The weekday name for 0..6 (0 is the rest day); an empty text outside that range.
  static std::string DayToStr(int day, bool isCN);
  // The number below 10000, else its ten-thousands followed by "w".
  static std::string NumToStr(int num);
  static engine::Vec2 GetBezierPoint(float t, engine::Vec2 start, engine::Vec2 center,
                                     engine::Vec2 end);
};

}  // namespace game
