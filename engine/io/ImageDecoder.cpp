#include "engine/io/ImageDecoder.h"

#include <utility>

#include "engine/core/WorkerPool.h"
#include "engine/io/ImageCodec.h"

namespace engine {

ImageDecoder::ImageDecoder(Engine&) {}

ImageDecoder::~ImageDecoder() {
  // The pool lets the picture in hand finish and drops the others; nothing runs after this.
  workers_.reset();
  for (const Pending& pending : outstanding_) {
    ImageDecode& job = *pending.job;
    if (!job.finished_) {
      job.picture_.reset();
      job.error_ = "cancelled: the image decoder shut down";
    }
    job.handedOver_ = true;
  }
}

std::shared_ptr<ImageDecode> ImageDecoder::Decode(std::vector<std::uint8_t> bytes,
                                                  const ImageFit& fit) {
  // One thread, made with the first picture: pictures come one after another, in order, and an
  // engine that never decodes has no thread.
  if (!workers_)
    workers_ = std::make_unique<WorkerPool>(1);
  auto job = std::make_shared<ImageDecode>();
  std::shared_future<void> done = workers_->Submit([job, bytes = std::move(bytes), fit] {
    job->picture_ =
        ImageCodec::DecodeToFit(bytes, fit.maxPixelBytes, fit.width, fit.height, job->error_);
    if (job->picture_ && fit.encodePng)
      job->png_ = ImageCodec::EncodePng(*job->picture_);
    job->finished_ = true;
  });
  outstanding_.push_back(Pending{job, std::move(done)});
  return job;
}

void ImageDecoder::Update() {
  // The future's completion orders the worker's writes before these reads.
  for (const Pending& pending : outstanding_) {
    pending.done.wait();
    pending.job->handedOver_ = true;
  }
  outstanding_.clear();
}

}  // namespace engine
