#pragma once
// FakeReview: the in-app review service for tests: scripted request and flow answers, every call
// in the SDK call log under "review".

#include "engine/core/EngineModule.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/fake/FakeAnswer.h"

namespace engine {

class Engine;
class SdkCallLog;

class FakeReview final : public EngineModule, public ReviewService {
 public:
  explicit FakeReview(Engine& engine);

  FakeAnswer requestAnswer;
  FakeAnswer flowAnswer;
  SdkCallLog& Calls() const { return log_; }

  std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewFlowOperation> LaunchReviewFlow(const ReviewInfo& info) override;

  void Update() override { pending_.Advance(1.0); }

 private:
  SdkCallLog& log_;
  PendingCallbacks pending_;
  int nextToken_ = 1;
};

}  // namespace engine
