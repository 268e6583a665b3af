#pragma once
// FakeAnswer: how a fake SDK answers one kind of request: success, an error, or (for ad loads) no
// fill, after a latency counted in frames (0: in the next frame).

#include <string>

namespace engine {

enum class FakeOutcome { Success, Error, NoFill };

struct FakeAnswer {
  FakeOutcome outcome = FakeOutcome::Success;
  int latencyFrames = 0;
  std::string message = "fake error";

  static FakeAnswer Ok(int latency = 0) { return {FakeOutcome::Success, latency, ""}; }
  static FakeAnswer Fail(std::string message = "fake error", int latency = 0) {
    return {FakeOutcome::Error, latency, std::move(message)};
  }
  static FakeAnswer Empty(int latency = 0) { return {FakeOutcome::NoFill, latency, "no fill"}; }
};

}  // namespace engine
