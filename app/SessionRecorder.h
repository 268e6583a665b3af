#pragma once
// SessionRecorder: --record FILE. Writes every input of the session (pointer, keys, game
// controller buttons, window size, going to the background and back) at the frame it took effect
// in, with the length of every frame, the seed, the start of the date clock, the device profile,
// language and window size, as a script that --script plays again: the same seed and the same
// frames with the same inputs give the same game.
// Lines are written as each frame starts, so a session that ends badly still leaves its input.
// Every write is checked: one that fails (a full disk) cuts the file back to its last whole line
// and is kept as the recorder's failure, which ends the run.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AutomationScript.h"
#include "engine/core/InputEvent.h"
#include "engine/core/OutputFile.h"

namespace engine {
class Engine;
}

namespace app {

class SessionRecorder {
 public:
  // Opens `file` for writing and writes its session line; nullptr (with `whyNot` set) when it
  // cannot be written.
  [[nodiscard]] static std::unique_ptr<SessionRecorder> Open(engine::Engine& engine,
                                                             const std::string& file,
                                                             const ScriptSession& session,
                                                             std::string& whyNot);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The frame loop is about to run frame `frame` lasting `seconds`.
  void BeginFrame(std::uint64_t frame, double seconds);
  // The session ended after frame `lastFrame`: a replay stops there too.
  void Finish(std::uint64_t lastFrame);
  // Why the recording could not be written, in plain words; empty while every write succeeded.
  const std::string& Failure() const { return failure_; }

 private:
  SessionRecorder(engine::Engine& engine, engine::OutputFile out);
  void OnInput(const engine::InputEvent& event);
  // Adds a line to those written when the next frame starts.
  void Write(const std::string& line);
  // Writes the lines gathered so far.
  void Flush();

  engine::Engine& engine_;
  engine::OutputFile out_;
  std::string pending_;
  // Bytes of whole lines in the file.
  std::uint64_t written_ = 0;
  std::string failure_;
  bool finished_ = false;
  // The last line was a pointer move in this frame: a later move in the same frame replaces it,
  // as only the last position before the frame starts counts.
  std::uint64_t pendingMoveFrame_ = 0;
  std::string pendingMove_;
};

}  // namespace app
