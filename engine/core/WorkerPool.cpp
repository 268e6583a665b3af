#include "engine/core/WorkerPool.h"

#include "engine/core/Threading.h"

namespace engine {

WorkerPool::WorkerPool(int threads) {
  const int count = THREADS_AVAILABLE ? threads : 0;
  if (count <= 0)
    return;
  threads_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_)
    thread.join();
  // Dropped outside the lock: their promises break, which wakes anyone still waiting.
  dropped.clear();
}

std::size_t WorkerPool::Pending() const {
  std::lock_guard guard(lock_);
  return queue_.size() + running_;
}

void WorkerPool::Enqueue(std::function<void()> work) {
  if (threads_.empty()) {
    work();
    return;
  }
  {
    std::lock_guard guard(lock_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock guard(lock_);
      // The condition is tested before sleeping too, so work queued earlier is not missed.
      wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_)
        return;
      work = std::move(queue_.front());
      queue_.pop_front();
      // Raised under the same lock as the pop, so Pending never loses the job in between.
      ++running_;
    }
    work();
    std::lock_guard guard(lock_);
    --running_;
  }
}

}  // namespace engine
