// The worker pool runs work beside the frame loop, or, with no threads, at once on the caller's
// thread, so a build that cannot start threads still gets every result.

#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

bool Ready(const std::shared_future<std::thread::id>& future) {
  return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TEST(WorkerPoolTest, APoolOfNoThreadsRunsEachPieceOfWorkInsideSubmit) {
  for (const int threads : {0, -1}) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    const auto ran = pool.Submit([] { return std::this_thread::get_id(); });
    ASSERT_TRUE(Ready(ran)) << "the result must be there when Submit returns";
    EXPECT_EQ(ran.get(), std::this_thread::get_id());
    EXPECT_EQ(pool.Pending(), 0u);
    // A failure reaches the future as it does from a worker, not the caller of Submit.
    auto failed = pool.Submit([]() -> int { throw std::runtime_error("bad picture"); });
    EXPECT_THROW(failed.get(), std::runtime_error);
  }
}

TEST(WorkerPoolTest, APoolWithThreadsRunsWorkOffTheCallersThread) {
  WorkerPool pool(2);
  const auto ran = pool.Submit([] { return std::this_thread::get_id(); });
  EXPECT_NE(ran.get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
