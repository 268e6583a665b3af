#pragma once
// ImageDecoder: decodes pictures on a worker thread of its own, so decoding runs beside the frame
// instead of inside it. Each picture is checked against a memory limit before any pixel memory is
// allocated and scaled down to fit a box, so what is kept is no larger than what is shown.
//
// Decode returns at once with an ImageDecode that a TimedTask may `co_await`. A picture asked for
// in one frame is handed over at the next frame's module update (the fixed point where finished
// downloads complete too): the worker has had the rest of the frame for it, and the update waits
// only for what is left. So a run with the same script sees its pictures at the same frames. The
// worker takes the pictures one after another, in the order asked for, and touches nothing else.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/Texture.h"

namespace engine {

class Engine;
class WorkerPool;

// How a picture is taken: pictures whose decoded pixels (four bytes each) would take more than
// maxPixelBytes are refused before they are decoded; larger ones than width x height are scaled
// down to fit inside it, keeping their shape (never scaled up).
struct ImageFit {
  std::uint64_t maxPixelBytes = std::uint64_t{16} << 20;
  int width = 256;
  int height = 256;
  // Also encode the scaled picture as PNG (for a cache file), on the worker too.
  bool encodePng = false;
};

class ImageDecode {
 public:
  // True once handed over; read on the frame loop.
  bool IsDone() const { return handedOver_; }
  // Once done: the scaled picture, or nullptr when the bytes were refused (Error says why).
  const std::shared_ptr<Texture>& Picture() const { return picture_; }
  // Once done, when asked for: the scaled picture as PNG bytes.
  const std::vector<std::uint8_t>& Png() const { return png_; }
  const std::string& Error() const { return error_; }

 private:
  friend class ImageDecoder;
  // Written by the worker until it has finished, read by the frame loop only after that.
  std::shared_ptr<Texture> picture_;
  std::vector<std::uint8_t> png_;
  std::string error_;
  bool finished_ = false;
  bool handedOver_ = false;
};

class ImageDecoder : public EngineModule {
 public:
  explicit ImageDecoder(Engine& engine);
  // Pictures not handed over yet end as not decoded ("cancelled"); the worker is joined.
  ~ImageDecoder() override;
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  std::shared_ptr<ImageDecode> Decode(std::vector<std::uint8_t> bytes, const ImageFit& fit);

  // Hands over every picture asked for before, waiting for the worker to finish them.
  void Update() override;

 private:
  struct Pending {
    std::shared_ptr<ImageDecode> job;
    std::shared_future<void> done;
  };
  std::unique_ptr<WorkerPool> workers_;
  // Asked for and not handed over yet; frame loop only.
  std::vector<Pending> outstanding_;
};

}  // namespace engine
