#include "engine/core/Random.h"

#include <cmath>
#include <utility>

namespace engine {

int Random::Range(int a, int b) {
  if (b <= a)
    return a;
  // Rejection sampling over 64 bits keeps every value of the span equally likely.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t draw;
  do {
    draw = generator_();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float a, float b) {
  if (a > b)
    std::swap(a, b);
  // 2^24 + 1 evenly spaced steps from a to b inclusive: both ends are reachable.
  constexpr std::uint64_t STEPS = (1u << 24);
  const std::uint64_t draw = generator_() % (STEPS + 1);
  const double t = static_cast<double>(draw) / static_cast<double>(STEPS);
  float v = static_cast<float>(a + (static_cast<double>(b) - a) * t);
  return std::fmin(std::fmax(v, a), b);
}

}  // namespace engine
