#pragma once
// WorkerPool: a few threads that run slow pure work (decoding pictures, cutting sheets) away from
// the frame loop. Work is taken in the order it was given; each submission returns a shared future
// the frame loop can poll or wait on. Work must not touch scenes or anything else the frame loop
// owns. Destroying the pool lets running work finish, drops work not yet started (its futures
// then report a broken promise) and joins the threads.
//
// A pool of no threads (asked for, or in a build that cannot start any) runs each piece of work at
// once on the caller's thread, inside Submit: its future is ready when Submit returns, so the
// frame loop finds the result no later than it would have from a worker.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  // `threads` below 1, or a build without threads, makes a pool that runs work inline.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  template <typename F>
  std::shared_future<std::invoke_result_t<F>> Submit(F work) {
    using Result = std::invoke_result_t<F>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::shared_future<Result> future = task->get_future().share();
    Enqueue([task] { (*task)(); });
    return future;
  }

  // Work given and not yet finished.
  std::size_t Pending() const;

 private:
  void Enqueue(std::function<void()> work);
  void Run();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
