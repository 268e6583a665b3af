#pragma once
// StopSignals: SIGINT (Ctrl-C) and SIGTERM as a request to stop, for the frame loop to end the run
// the way a window's close does: the state dump, the screenshot and the recording's end are
// written. A window needs none of this (SDL turns both signals into its quit event); a headless
// run would otherwise be killed where it stands. The previous handlers come back when it goes.

#include <csignal>

namespace app {

class StopSignals {
 public:
  enum class Catch { No, Yes };
  explicit StopSignals(Catch catchThem);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // True once either signal arrived while this was catching them.
  bool Received() const;

 private:
  bool catching_ = false;
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace app
