/*
 * Plays out the two review steps with delayed results: each call logs itself, hands back an
 * unfinished operation and schedules a callback that fills in and completes it. Update advances
 * that queue by one per call, so latencies count in updates.
 */
#include "engine/sdk/fake/FakeReview.h"

#include "engine/sdk/SdkCallLog.h"

namespace engine {

FakeReview::FakeReview(Engine& engine) : log_(SdkCallLog::Of(engine)) {}

std::shared_ptr<ReviewRequestOperation> FakeReview::RequestReviewFlow() {
  log_.Record("review", "RequestReviewFlow");
  auto operation = std::make_shared<ReviewRequestOperation>();
  // Copied now, so changing the script later does not affect an operation already waiting.
  const FakeAnswer answer = requestAnswer;
  // A token is used up even when the request then fails.
  const int token = nextToken_++;
  pending_.Schedule(answer.latencyFrames, [operation, answer, token] {
    if (answer.outcome == FakeOutcome::Success) {
      operation->info.token = token;
    } else {
      operation->error = ReviewErrorCode::ServiceUnavailable;
    }
    operation->Complete();
  });
  return operation;
}

std::shared_ptr<ReviewFlowOperation> FakeReview::LaunchReviewFlow(const ReviewInfo& info) {
  log_.Record("review", "LaunchReviewFlow", {std::to_string(info.token)});
  auto operation = std::make_shared<ReviewFlowOperation>();
  const FakeAnswer answer = flowAnswer;
  pending_.Schedule(answer.latencyFrames, [operation, answer] {
    if (answer.outcome != FakeOutcome::Success)
      operation->error = ReviewErrorCode::ServiceUnavailable;
    operation->Complete();
  });
  return operation;
}

}  // namespace engine
