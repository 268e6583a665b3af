#include "engine/sdk/PendingCallbacks.h"

namespace engine {

void PendingCallbacks::Schedule(double delay, std::function<void()> work) {
  if (work)
    pending_.push_back({delay < 0.0 ? 0.0 : delay, std::move(work)});
}

void PendingCallbacks::Advance(double elapsed) {
  if (pending_.empty())
    return;
  std::vector<Entry> current;
  current.swap(pending_);
  std::vector<std::function<void()>> due;
  for (Entry& e : current) {
    e.left -= elapsed;
    if (e.left < 0.0) {
      due.push_back(std::move(e.work));
    } else {
      pending_.push_back(std::move(e));
    }
  }
  // Anything scheduled by the due answers lands in pending_ behind the ones still waiting.
  for (auto& work : due)
    work();
}

}  // namespace engine
