#pragma once
// AsyncOperation: something that finishes over later frames (a scene load, an unload). A TimedTask
// can `co_await` it; the completion event fires once, on the frame loop, when it is done.

#include "engine/core/Callback.h"

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool IsDone() const { return done_; }
  // 0..1; an operation whose activation is held stops at 0.9.
  float Progress() const { return progress_; }

  // Subscribers of this event are called once, when the operation completes.
  Event<AsyncOperation&> completed;

  // Called by the owner of the work.
  void SetProgress(float p) { progress_ = p; }
  void Complete() {
    if (done_)
      return;
    done_ = true;
    progress_ = 1.0f;
    completed.Invoke(*this);
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
};

}  // namespace engine
