#pragma once
// SessionRecorder: --record FILE. Writes every input of the session (pointer, keys, game
// controller buttons, window size, going to the background and back) at the frame it took effect
// in, with the length of every frame, the seed and the start of the date clock, as a script that
// --script plays again: the same seed and the same frames with the same inputs give the same game.
// Lines are written as each frame starts, so a session that ends badly still leaves its input.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {
class Engine;
}

namespace app {

class SessionRecorder {
 public:
  // Opens `file` for writing; nullptr (with `whyNot` set) when it cannot be written.
  static std::unique_ptr<SessionRecorder> Open(engine::Engine& engine, const std::string& file,
                                               std::uint64_t seed, long long clockStartMs,
                                               std::string& whyNot);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The frame loop is about to run frame `frame` lasting `seconds`.
  void BeginFrame(std::uint64_t frame, double seconds);
  // The session ended after frame `lastFrame`: a replay stops there too.
  void Finish(std::uint64_t lastFrame);

 private:
  SessionRecorder(engine::Engine& engine, std::ofstream out);
  void OnInput(const engine::InputEvent& event);
  void Write(const std::string& line);

  engine::Engine& engine_;
  std::ofstream out_;
  bool finished_ = false;
  // The last line was a pointer move in this frame: a later move in the same frame replaces it,
  // as only the last position before the frame starts counts.
  std::uint64_t pendingMoveFrame_ = 0;
  std::string pendingMove_;
};

}  // namespace app
