/*
 * Runs the review as one task with two waits, first for the request and then for the dialog flow.
 */
#include "game/platform/InAppReview.h"

#include "engine/core/Engine.h"
#include "engine/sdk/ReviewService.h"

namespace game {

void InAppReview::OpenReview() {
  StartTask(IEReview());
}

engine::TimedTask InAppReview::IEReview() {
  auto* reviewManager = GetEngine().Find<engine::ReviewService>();
  if (!reviewManager)
    co_return;
  std::shared_ptr<engine::ReviewRequestOperation> requestFlowOperation =
      reviewManager->RequestReviewFlow();
  if (!requestFlowOperation)
    co_return;
  co_await requestFlowOperation;
  if (requestFlowOperation->error != engine::ReviewErrorCode::NoError)
    co_return;
  // Launching needs the info that the finished request carries, so it can't start before the error
  // check above has passed.
  std::shared_ptr<engine::ReviewFlowOperation> launchFlowOperation =
      reviewManager->LaunchReviewFlow(requestFlowOperation->info);
  if (launchFlowOperation)
    co_await launchFlowOperation;
}

}  // namespace game
