#pragma once
// Random: the engine's seeded random numbers. The same seed gives the same sequence, so a run with
// the same seed and the same input gives the same game.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : generator_(seed) {}

  void Seed(std::uint64_t seed) { generator_.seed(seed); }
  // A uniform integer in [a, b); gives a when b <= a.
  int Range(int a, int b);
  // A uniform float in [a, b], both ends included; the ends may come in either order.
  float Range(float a, float b);
  // A uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 generator_;
};

}  // namespace engine
