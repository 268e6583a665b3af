#pragma once
// ReviewService: the app store's in-app review: a request for a review flow, then the flow itself,
// the dialog in which the user rates the game without leaving it. Both are operations a TimedTask
// can await; they complete on the frame loop.

#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, NoPermission, ServiceUnavailable };

// What the store needs to launch the flow it granted.
struct ReviewInfo {
  int token = 0;
};

class ReviewRequestOperation : public AsyncOperation {
 public:
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewInfo info;
};

class ReviewFlowOperation : public AsyncOperation {
 public:
  ReviewErrorCode error = ReviewErrorCode::NoError;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;

  virtual std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewFlowOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace engine
