#pragma once
// FrameTimes: the time of every frame a benchmark steps, for its median and 99th percentile
// (a mean hides the slow frames a player notices). Reported as counters in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchsupport {

class FrameTimes {
 public:
  // One frame's time.
  void Add(double micros) { micros_.push_back(micros); }

  // The frame time below which `fraction` of the frames fall (nearest rank).
  double Percentile(double fraction) {
    if (micros_.empty())
      return 0.0;
    std::sort(micros_.begin(), micros_.end());
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(micros_.size()));
    return micros_[std::min(rank, micros_.size() - 1)];
  }

  // Sets p50_us and p99_us on the benchmark.
  void Report(benchmark::State& state) {
    state.counters["p50_us"] = Percentile(0.50);
    state.counters["p99_us"] = Percentile(0.99);
  }

 private:
  std::vector<double> micros_;
};

}  // namespace benchsupport
