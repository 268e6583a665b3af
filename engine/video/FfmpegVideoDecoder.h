#pragma once
// FfmpegVideoDecoder: the desktop's VideoDecoder, over the FFmpeg libraries found at run time
// (FfmpegLibraries). Every stream it opens holds the libraries, so they outlive the last stream.

#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"

namespace engine {

struct FfmpegLibraries;

class FfmpegVideoDecoder final : public VideoDecoder {
 public:
  // Loads the shared libraries named (file names the dynamic linker can find); nullptr and the
  // reason in `error` when one of them or a function is missing.
  static std::unique_ptr<FfmpegVideoDecoder> Load(const std::vector<std::string>& libraries,
                                                  std::string& error);

  explicit FfmpegVideoDecoder(std::shared_ptr<const FfmpegLibraries> libraries);
  ~FfmpegVideoDecoder() override;

  std::unique_ptr<VideoStream> Open(const std::string& path, VideoLoop loop,
                                    std::string& error) override;

 private:
  std::shared_ptr<const FfmpegLibraries> libraries_;
};

}  // namespace engine
