/*
 * Turns a float score into display text in two steps: a range-checked cut to int, then the decimal
 * digits with the unit appended.
 */
#include "game/screens/ScoreText.h"

#include <cmath>
#include <limits>

namespace game {
namespace {
// The conversion to int is undefined outside these.
constexpr float HIGHEST = static_cast<float>(std::numeric_limits<int>::max());
constexpr float LOWEST = static_cast<float>(std::numeric_limits<int>::min());
}  // namespace

bool IsShowableScore(float score) {
  return !std::isnan(score) && score < HIGHEST && score >= LOWEST;
}

int TruncatedScore(float score) {
  if (std::isnan(score))
    return 0;
  // As a float, the largest int rounds up to 2147483648, so a score equal to HIGHEST is already
  // too big for the cast.
  if (score >= HIGHEST)
    return std::numeric_limits<int>::max();
  if (score < LOWEST)
    return std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(score));
}

std::string ScoreText(int score, const std::string& unit) {
  return std::to_string(score) + unit;
}

}  // namespace game
