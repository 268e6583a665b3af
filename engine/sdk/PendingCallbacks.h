#pragma once
// PendingCallbacks: SDK answers waiting to be delivered on the frame loop. The owner advances it
// once per frame by the elapsed amount (one frame for the fakes, real seconds for the desktop
// simulators); an answer runs at the first Advance that takes the elapsed total past its delay,
// in the order answers were scheduled. So a fake's latency of 0 frames answers in the next frame,
// a latency of 2 in the third.

#include <functional>
#include <vector>

namespace engine {

class PendingCallbacks {
 public:
  // Never runs inside the call that scheduled it.
  void Schedule(double delay, std::function<void()> work);
  // Runs every answer that is due. Answers scheduled while running wait for a later Advance.
  void Advance(double elapsed);
  void Clear() { pending_.clear(); }
  bool Empty() const { return pending_.empty(); }

 private:
  struct Entry {
    double left;
    std::function<void()> work;
  };
  std::vector<Entry> pending_;
};

}  // namespace engine
